#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QFont;
class QFrame;
class QPainter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Small operations on controls, windows and colours that several windows use.

// Redrawing of a control off and on again (on: redrawn with its children).
void LockRedraw(QWidget *control);
void UnlockRedraw(QWidget *control);

// A control that sizes itself to its content computes its size again.
void RefreshAutoSize(QWidget *control);
void RefreshPanelsAutoSize(QWidget *container);

// The label's height fits its text word-wrapped into its width less 22 pixels, plus 4.
void FitHeightToText(QWidget *label);

// A chapter panel: its caption on top of a gradient with rounded top corners.
void MakeCaptionPanel(QFrame *panel);

// Every enabled child control, recursively, is disabled and returned; the
// list enables exactly those again.
QList<QPointer<QWidget>> DisableControls(QWidget *container);
void EnableControls(QWidget *container, const QList<QPointer<QWidget>> &list);

// Fades; where the platform has no translucent windows they do nothing.
void PrepareFadeIn(QWidget *window);
void FadeInWindow(QWidget *window);
void FadeOutWindow(QWidget *window);

// Selects the node without running the tree's change handlers.
void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node);

int GetFontHeight(const QFont &font);
QRect MakeRect(int left, int top, int right, int bottom);
template <typename T>
T Choose(bool condition, const T &a, const T &b)
{
    return condition ? a : b;
}

// Colours. Weights below 0 count as 0 and are normalised to sum 1 (both 0.5
// when both are 0); channels are rounded half to even and clamped.
QColor BlendColors(const QColor &color1, const QColor &color2, double weight1, double weight2);
QColor ScaleColor(const QColor &color, double factor);
// Direction 0 vertical (top to bottom), 1 horizontal.
void GradientFillRect(QPainter &painter, const QRect &rect, const QColor &color1, int direction, const QColor &color2);

// A check box of the platform's size inside rect. Alignment flags: 16 right,
// 8 left (else centred); 4 bottom, 2 top (else centred).
void DrawCheckBox(QPainter &painter, const QRect &rect, bool checked, bool pressed, bool hot, bool enabled,
                  int alignment);

// Environment variables ($NAME, ${NAME}) expanded, trimmed.
QString ExpandEnvStr(const QString &text);

// Pieces between delimiters, empty pieces included; empty text gives none.
QStringList SplitString(const QString &delimiter, const QString &text);

// The program's own version formatted with "%d.%d.%3.3d.%3.3d"-style text.
bool GetFileVersion(int &major, int &minor, int &release, int &build);
QString GetFileVersionStr(const QString &format);

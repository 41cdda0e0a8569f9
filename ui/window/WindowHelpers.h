#pragma once

#include "grid/GridDrawing.h"
#include "grid/WindowEffects.h"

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
// The colour, check-box, font and fade helpers live with the grids, the
// lower layer; they are used from here under their plain names.
using grid::BlendColors;
using grid::DrawCheckBox;
using grid::FadeInWindow;
using grid::FadeOutWindow;
using grid::GetFontHeight;
using grid::GradientFillRect;
using grid::PrepareFadeIn;
using grid::ScaleColor;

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

// Selects the node without running the tree's change handlers.
void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node);

QRect MakeRect(int left, int top, int right, int bottom);
template <typename T>
T Choose(bool condition, const T &a, const T &b)
{
    return condition ? a : b;
}

// Environment variables ($NAME, ${NAME}) expanded, trimmed.
QString ExpandEnvStr(const QString &text);

// Pieces between delimiters, empty pieces included; empty text gives none.
QStringList SplitString(const QString &delimiter, const QString &text);

// The program's own version formatted with "%d.%d.%3.3d.%3.3d"-style text.
bool GetFileVersion(int &major, int &minor, int &release, int &build);
QString GetFileVersionStr(const QString &format);

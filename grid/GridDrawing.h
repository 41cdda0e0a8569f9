#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Text placement flags of the grids, in the sense of the cell painting:
// horizontal and vertical alignment, word wrap or a single line cut with an
// ellipsis.
namespace GridTextFlag {
enum : unsigned {
    Left = 0,
    Center = 1,
    Right = 2,
    Top = 0,
    VCenter = 4,
    Bottom = 8,
    WordBreak = 16,
    SingleLine = 32,
    EndEllipsis = 64,
    // Measuring only: the height is wanted, the width returned is rect's.
    HeightOnly = 128,
};
} // namespace GridTextFlag

// Layout is done at 96 pixels per inch whatever the device: a font given in
// points is turned into the same font in pixels, so a grid paints alike on
// the screen, into a picture and onto a printer.
QFont GridPixelFont(const QFont &font);

// The one routine that measures and paints the text of grid cells. Lines are
// separated by CR LF (a bare LF counts too); a single-line text shows its
// line breaks as blanks. Returns the rectangle the text takes: with measure
// set nothing is painted and the rectangle keeps rect's top-left corner
// (its width grows to the widest line when that is wider).
QRect DrawGridText(QPainter *painter, const QFont &font, const QRect &rect, const QString &text, unsigned flags,
                   bool measure = false);

// Colour, check-box and font helpers of the grids and their owners, in
// their own namespace so that a window layer with helpers of the same names
// links beside them.
namespace grid {

// Colour helpers of the grids and their owners.
QColor ScaleColor(const QColor &color, double factor);
QColor BlendColors(const QColor &color1, const QColor &color2, double weight1, double weight2);
// Vertical (direction 0) or horizontal (1) two-colour gradient.
void GradientFillRect(QPainter &painter, const QRect &rect, const QColor &color1, int direction, const QColor &color2);

// One check box of the platform's size drawn in rect. Alignment: 16 right,
// 8 left, otherwise centred; 4 bottom, 2 top, otherwise centred.
void DrawCheckBox(QPainter &painter, const QRect &rect, bool checked, bool pressed, bool hot, bool enabled,
                  unsigned alignment);

// Height of the character cell of font.
int GetFontHeight(const QFont &font);

} // namespace grid

/*
 * Works out the height in points a row needs. FittedHeight walks the row's cells in the sheet's
 * map ordered by row and column, and widens a merged area of one row to all its columns. Only a
 * wrapped text is broken into lines, through Fonts. The tallest cell gives the row's height,
 * rounded to a quarter point and capped at 409. Fonts keeps one measure per size and weight, so
 * one RowFitter should serve many calls.
 */
#include "export/RowFit.h"

#include "export/Workbook.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sheet {

namespace {

// A column of w characters of the standard font is w * 7 + 5 pixels wide
// (7 pixels a digit at 96 dots an inch); a text keeps 3 pixels from each side.
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kPadding = 3;
// A line of the standard font (11 points) takes 15 points of a row.
constexpr double kLineFactor = 15.0 / 11.0;

double columnPixels(const Worksheet &sheet, int column)
{
    const auto it = sheet.ColumnWidths().find(column);
    const double chars = it == sheet.ColumnWidths().end() ? kDefaultColumnWidth : it->second;
    // The default 8.43 characters gives floor(8.43 * 7 + 5) = floor(64.01) = 64 pixels.
    return std::floor(chars * 7 + 5);
}

} // namespace

struct RowFitter::Fonts
{
    // The measure of each size and weight; without a GUI application there
    // are no fonts, and a character counts six tenths of the font's size.
    QImage device{1, 1, QImage::Format_ARGB32};
    // The optional also caches a missing measure, so the application check runs once for each size
    // and weight.
    QHash<QString, std::optional<QFontMetricsF>> metrics;

    double Width(const QString &text, double points, bool bold)
    {
        const QString key = QString::number(points) + (bold ? u'b' : u'n');
        auto it = metrics.find(key);
        if (it == metrics.end()) {
            std::optional<QFontMetricsF> m;
            // A QFont needs a GUI application. Under a core application the empty optional is
            // stored and the estimate below is used.
            if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
                QFont font(QStringLiteral("Liberation Sans"));
                font.setPointSizeF(points);
                font.setBold(bold);
                m.emplace(font, &device);
            }
            it = metrics.insert(key, m);
        }
        if (*it)
            return (*it)->horizontalAdvance(text);
        // At 11 points a character counts 11 * 96 / 72 * 0.6 = 8.8 pixels, so a text of 10
        // characters counts 88.
        return text.size() * points * 96.0 / 72.0 * 0.6;
    }

    int Lines(const QString &text, double width, double points, bool bold)
    {
        // The room is at least one pixel, so a very narrow column never makes the division by room
        // below divide by zero or by a negative width.
        const double room = std::max(1.0, width - 2 * kPadding);
        const double blank = Width(QStringLiteral(" "), points, bold);
        int lines = 0;
        for (const QString &paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
            int paragraphLines = 1;
            double used = 0;
            // Runs of blanks split into no empty words. A paragraph with no words still counts its
            // one line.
            for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const double w = Width(word, points, bold);
                if (used > 0 && used + blank + w <= room) {
                    used += blank + w;
                } else if (used == 0 && w <= room) {
                    used = w;
                } else if (w <= room) {
                    ++paragraphLines;
                    used = w;
                } else {
                    // A word wider than the column is broken where it ends.
                    const int more = int(std::ceil(w / room));
                    // With room 100 and a word of 250, more is 3. On a fresh paragraph (used 0)
                    // the word adds 2 lines to the paragraph's first; after other words it starts
                    // a new line and adds 3. Either way, 50 pixels remain used on the last line.
                    paragraphLines += (used > 0 ? more : more - 1);
                    used = w - (more - 1) * room;
                }
            }
            lines += paragraphLines;
        }
        return std::max(1, lines);
    }
};

RowFitter::RowFitter() : m_fonts(std::make_unique<Fonts>()) {}
RowFitter::~RowFitter() = default;

double RowFitter::FittedHeight(const Worksheet &sheet, int row)
{
    double height = 0;
    const auto &cells = sheet.CellsByPosition();
    for (auto it = cells.lower_bound({row, 1}); it != cells.end() && it->first.first == row; ++it) {
        const int column = it->first.second;
        const Cell &cell = it->second;
        const bool text = cell.value.typeId() == QMetaType::QString && !cell.value.toString().isEmpty();
        // A cell with only a style, neither value nor formula, does not heighten the row.
        if (!text && !cell.formula && !cell.value.isValid())
            continue;
        double width = columnPixels(sheet, column);
        if (const Area *merged = sheet.MergedAreaAt(row, column)) {
            // A merge of several rows is skipped. So is each covered cell of a one-row merge,
            // since only its leftmost cell is measured, at the merge's full width.
            if (merged->top != merged->bottom || merged->left != column)
                continue;
            for (int c = merged->left + 1; c <= merged->right; ++c)
                width += columnPixels(sheet, c);
        }
        const int lines = text && cell.style.wrapText
                              ? m_fonts->Lines(cell.value.toString(), width, cell.style.fontSize, cell.style.bold)
                              : 1;
        // Two lines at 11 points take 2 * 11 * 15 / 11 = 30 points.
        height = std::max(height, lines * cell.style.fontSize * kLineFactor);
    }
    if (height == 0)
        height = CellStyle().fontSize * kLineFactor;
    // Rounding to a quarter point turns 30.1 into round(120.4) / 4 = 30.
    return std::min(409.0, std::round(height * 4) / 4);
}

} // namespace sheet

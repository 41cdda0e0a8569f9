#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class StringGrid;

// The header configuration control of a grid (the control named like the
// grid with "_Cfg" behind it): the grid's column titles and widths as laid
// out in the window's layout. In a layout file it is a promoted widget whose
// "sections" property lists one "width:title" item per column.
class HeaderControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList sections READ Sections WRITE SetSections)

public:
    explicit HeaderControl(QWidget *parent = nullptr);

    struct Section
    {
        QString text;
        int width = 64;
    };

    int SectionCount() const { return int(m_sections.size()); }
    const Section &SectionAt(int index) const { return m_sections.at(index); }
    void AddSection(const QString &text, int width);
    void ClearSections() { m_sections.clear(); }

    QStringList Sections() const;
    void SetSections(const QStringList &items);

private:
    std::vector<Section> m_sections;
};

// The grid takes its column count and the titles (row 0) from the header;
// the full variant also takes the column widths and sets the options (fixed
// and inner lines both ways, column sizing, tabs, thumb tracking), a default
// row height of the font height + 6, two rows, one fixed row and no fixed
// column; a typed grid's columns and header row grow where a caption would
// not show whole. The header becomes a hidden child of the grid.
void SetupGridFromHeader(StringGrid *grid, HeaderControl *header);
void SetupGridFromHeaderShort(StringGrid *grid, HeaderControl *header);

// Every column from the first non-fixed one on is at least as wide as the
// widest single-line text of its rows from `fromRow` on needs to show whole
// (a multi-line cell wraps instead); a column never narrows. A typed grid
// measures its cells as they paint; a plain grid its texts as its default
// drawing paints them.
void WidenColumnsToTexts(StringGrid *grid, int fromRow);
// The two halves of it, for a caller that keeps the measure while the texts
// stay: the width each column from the first non-fixed one on needs for its
// texts (0 where it has none), and the columns widened to such widths.
std::vector<int> ColumnTextWidths(StringGrid *grid, int fromRow);
void WidenColumnsTo(StringGrid *grid, const std::vector<int> &widths);

// Row tests over the positions from the first non-fixed column on. Whether a
// row holds an entry: a typed grid asks its cells (empty text, the marker
// "(Nie dotyczy)", a zero or no number in a number cell count as none); a
// plain grid looks at the texts.
bool IsGridRowEmpty(StringGrid *grid, int row);
bool IsGridRowValid(StringGrid *grid, int row);
// Whether the grid holds no text at all in its non-fixed rows: a
// "(Nie dotyczy)" or a "0,00 zł" typed in is text the user wrote there.
bool IsGridEmpty(StringGrid *grid);
// Every row below moves up by one, then the count drops by one.
void DeleteGridRow(StringGrid *grid, int row);

class QPlainTextEdit;

// The text of a memo as the user typed it, its line breaks as LF. (A memo's
// own plain text turns every non-breaking space into a plain one, which the
// application file holds apart.)
QString MemoText(const QPlainTextEdit *memo);

#pragma once

#include "document/Xml.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QRect>
#include <QString>

class QPainter;
class TStringGridEx;

// Kinds of typed cells; the values are those of the stored tables.
enum class TCellKind : quint8 {
    Text = 0,
    Cash = 1,
    Date = 2,
    Integer = 3,
    Percent = 4,
    Email = 5,
    Phone = 6,
    IBAN = 7,
    Empty = 8,
};

// Alignment bits of a cell. Without Top and Bottom the text is centred
// vertically, without Left and Right horizontally.
namespace CellAlignment {
enum : quint8 {
    Top = 2,
    Bottom = 4,
    Left = 8,
    Right = 16,
};
} // namespace CellAlignment

// The marker of a field that does not apply; every kind accepts it.
inline const QString NieDotyczy = QStringLiteral("(Nie dotyczy)");

// The characters of an e-mail address.
extern const QString EmailChars;

// One typed cell of a typed grid. It covers a rectangle of positions (its
// span), has a kind that decides how its text is parsed, formatted,
// validated and filtered, carries flags, an alignment and a background
// colour, paints itself and reads and writes itself as one th/td element of
// the grid's XHTML table. Its text is the grid's string at its top-left
// position. Cells belong to their grid and go with it.
class TCell : public QObject
{
    Q_OBJECT

public:
    // A cell with default properties; placed and attached when col and row
    // are both not negative. Throws when grid is null.
    TCell(TStringGridEx *grid, int col, int row, int colSpan = 1, int rowSpan = 1);
    // A cell with the properties of prototype, on prototype's grid.
    TCell(const TCell *prototype, int col, int row, int colSpan = 1, int rowSpan = 1);
    // A cell read from a th or td element of a stored table.
    TCell(TStringGridEx *grid, int col, int row, xml::Node element);
    ~TCell() override;

    TStringGridEx *Grid() const { return m_grid; }
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    int ColSpan() const { return m_colSpan; }
    int RowSpan() const { return m_rowSpan; }
    bool Placed() const { return m_col >= 0 && m_row >= 0; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool Fixed() const { return m_fixed; }
    void SetFixed(bool value);
    TCellKind Kind() const { return m_kind; }
    void SetKind(TCellKind value);
    quint8 Alignment() const { return m_alignment; }
    void SetAlignment(quint8 value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &value);
    bool Multiline() const { return m_multiline; }
    void SetMultiline(bool value);

    QString Text() const;
    void SetText(const QString &text);

    // Typed setters: each requires its kind, stores the formatted text and
    // notifies the grid.
    void SetInteger(int value);
    void SetPercent(double value);
    void SetCash(double value);
    void SetDate(const QDate &date); // a null date stores the empty text
    void SetPhone(const QString &text);
    void SetEmail(const QString &text);
    void SetIBAN(const QString &text);
    // Exact amounts in grosze and percentages in hundredths of a percent.
    void SetCashHundredths(qint64 hundredths);
    void SetPercentHundredths(qint64 hundredths);

    // Typed getters: "(Nie dotyczy)" gives 0, other text that is no number
    // throws EConvertError.
    double GetCash() const;
    double GetPercent() const;
    qint64 GetCashHundredths() const;
    qint64 GetPercentHundredths() const;

    bool IsEmpty() const;
    // Whether the stored text is a value of the cell's kind (empty text and
    // the marker count as valid).
    bool IsValid() const;
    bool GetSelected() const;

    void AttachToGrid();
    void DetachFromGrid();
    void GrowRowSpan(int n);
    void ShrinkRowSpan(int n);

    // Opens the grid's cell editor on this cell (not on read-only cells and
    // cells of kind Empty).
    void ShowEditor();
    // Parses the cell editor's text by kind and stores it; false when the
    // entry is no value of the kind (nothing is stored then).
    bool ValidateEdit();
    // The kind's message for a wrong entry (empty for Text and Empty).
    QString ErrorMessage() const { return KindErrorMessage(m_kind); }
    static QString KindErrorMessage(TCellKind kind);
    // Whether text is an entry of kind (the test of ValidateEdit for a
    // text that is neither empty nor the marker).
    static bool AcceptsEntry(TCellKind kind, const QString &text);
    static QString KindClassWord(TCellKind kind);

    QRect GetRect() const;
    QRect MeasureText() const;
    void Draw(QPainter &painter) const;
    void Invalidate() const;

    void SaveToXHtml(xml::Node rowElement) const;

private:
    friend class TStringGridEx;
    void init(TStringGridEx *grid, int col, int row, int colSpan, int rowSpan);
    void requireKind(TCellKind kind, const char *operation, const QString &value) const;
    void storeTyped(const QString &text);
    // How the text is laid out in rect: to be painted, or measured for the
    // room it needs.
    unsigned TextFlags(const QRect &rect, bool measure) const;
    bool Printing() const;

    TStringGridEx *m_grid = nullptr;
    int m_col = -1;
    int m_row = -1;
    int m_rowSpan = 1;
    int m_colSpan = 1;
    bool m_readOnly = false;
    bool m_fixed = false;
    TCellKind m_kind = TCellKind::Text;
    quint8 m_alignment = CellAlignment::Top | CellAlignment::Left;
    QColor m_color;
    bool m_multiline = false;
};

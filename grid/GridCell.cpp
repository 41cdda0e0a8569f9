/*
 * Implements TCell, a cell object that claims one or more slots of a TStringGridEx and adds a
 * kind, flags, a colour and an alignment to the text the grid stores at the cell's top-left slot.
 * A cell is built blank, from a prototype whose settings it copies, or from a th or td element,
 * and SaveToXHtml writes the same attributes back so that a saved table reads in again. Text
 * reaches the grid through SetText, either directly or through the typed setters, which format a
 * value and throw for a cell of the wrong kind; ValidateEdit sends the cell editor's text along
 * the same path. AttachToGrid and DetachFromGrid keep the grid's object slots pointing at the cell
 * that covers them, and GetRect, Draw and Invalidate work from those spans.
 */
#include "grid/GridCell.h"

#include "grid/BalloonHints.h"
#include "grid/CellEditor.h"
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/Money.h"
#include "grid/GridDrawing.h"
#include "grid/StringGridEx.h"
#include "document/XmlFields.h"
#include "document/functions.h"
#include "document/stringResources.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <optional>

// The character set that SetEmail hands to FilterChars and that AcceptsEntry hands to ConsistsOf
// for e-mail cells.
const QString EmailChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                          "!#$%&'*+-./=?@^_{|}~`");

namespace {

// Digits and the space; SetPhone and AcceptsEntry handle a leading '+' on their own, because this
// set has none.
const QString kPhoneChars = QStringLiteral(" 0123456789");
// The largest span, the same one-byte limit that clampSpan applies; GrowRowSpan and ShrinkRowSpan
// clamp to it too.
constexpr int kMaxSpan = 255;
// Upper bound in pixels for a column width or row height read from a style attribute; negative
// sizes become 0.
constexpr int kMaxCellExtent = 10000;

// Writes #RRGGBB in upper-case hex with two digits per channel and no alpha, so QColor(255, 128,
// 0) gives "#FF8000", the form that readHexColor reads back.
QString colorText(const QColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Parses #RRGGBB or the short #RGB. The first character is never examined, so callers check for
// '#' first. On any bad digit it returns false and leaves color as it was.
bool readHexColor(const QString &value, QColor &color)
{
    bool ok = false;
    if (value.size() == 7) {
        const int r = value.mid(1, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        const int g = value.mid(3, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        const int b = value.mid(5, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        color = QColor(r, g, b);
        return true;
    }
    if (value.size() == 4) {
        int v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = value.mid(1 + i, 1).toInt(&ok, 16);
            if (!ok)
                return false;
        }
        // Each short digit is widened by multiplying by 17: "#F80" gives 15, 8 and 0, so 255, 136
        // and 0.
        color = QColor(17 * v[0], 17 * v[1], 17 * v[2]);
        return true;
    }
    return false;
}

QLatin1String kindClassWord(TCellKind kind)
{
    static const char *const words[] = {"SGE_K_Text",    "SGE_K_Cash",  "SGE_K_Date",  "SGE_K_Integer", "SGE_K_Percent",
                                        "SGE_K_Email",   "SGE_K_Phone", "SGE_K_IBAN",  "SGE_K_Empty"};
    // The kind's integer value indexes the table, so the table's order must follow TCellKind. A
    // value outside Text to Empty yields an empty word.
    const int k = int(kind);
    return k >= 0 && k <= int(TCellKind::Empty) ? QLatin1String(words[k]) : QLatin1String();
}

// A span read from a file: at least 1, at most what one byte holds.
int clampSpan(int value)
{
    return std::clamp(value, 1, kMaxSpan);
}

} // namespace

// ---- construction ---------------------------------------------------------

void TCell::init(TStringGridEx *grid, int col, int row, int colSpan, int rowSpan)
{
    // Every constructor runs init first. A null grid throws before any field is set, and a null
    // prototype leads to the same throw.
    if (!grid)
        throw Exception(QStringLiteral("TCell.Create() >> Grid not assigned!"));
    // Placed cells live in the grid's store of placed cells, which frees
    // them all at once; prototypes belong to the grid itself.
    setParent(col >= 0 && row >= 0 ? grid->FPlacedCells : static_cast<QObject *>(grid));
    m_grid = grid;
    m_col = col;
    m_row = row;
    // Spans below 1 become 1 and spans above 255 become 255, so a span of 0 still covers its own
    // slot.
    m_colSpan = clampSpan(colSpan);
    m_rowSpan = clampSpan(rowSpan);
    // A new cell starts in the grid's ordinary colour. SetFixed later swaps it for the fixed
    // colour only while it is still this default.
    m_color = grid->Color();
}

TCell::TCell(TStringGridEx *grid, int col, int row, int colSpan, int rowSpan)
{
    init(grid, col, row, colSpan, rowSpan);
    // Only cells that Placed reports take grid slots and repaint; a prototype stays off the grid.
    if (Placed()) {
        AttachToGrid();
        Invalidate();
    }
}

TCell::TCell(const TCell *prototype, int col, int row, int colSpan, int rowSpan)
{
    // A null prototype gives a null grid, so init throws before the prototype's fields below are
    // read.
    init(prototype ? prototype->m_grid : nullptr, col, row, colSpan, rowSpan);
    // The copy takes the prototype's flags, kind, alignment, colour and multiline setting, but not
    // its text or its span.
    m_readOnly = prototype->m_readOnly;
    m_fixed = prototype->m_fixed;
    m_kind = prototype->m_kind;
    m_alignment = prototype->m_alignment;
    m_color = prototype->m_color;
    m_multiline = prototype->m_multiline;
    if (Placed()) {
        AttachToGrid();
        Invalidate();
    }
}

TCell::TCell(TStringGridEx *grid, int col, int row, xml::Node element)
{
    init(grid, col, row, 1, 1);
    const QString name = element.isElement() ? element.name() : QString();
    if (name != sr::Th && name != sr::Td)
        throw Exception(QStringLiteral("TCell.Create() >> <th> or <td> expected!"));
    // Alignment starts with no bits set, which TextFlags draws centred both ways; only class words
    // add bits.
    m_alignment = 0;

    // The attributes read in one walk (a table holds thousands of cells,
    // each read again at every change of task); of two of the same name the
    // first counts.
    std::optional<QString> rowSpanText, colSpanText, styleText, classText, encodingText;
    // Attributes other than the five named below are ignored.
    for (xml::Node attribute = element.attributeAt(0); attribute; attribute = attribute.nextSibling()) {
        const QString attributeName = attribute.name();
        std::optional<QString> *slot = attributeName == QLatin1String("rowspan") ? &rowSpanText
            : attributeName == QLatin1String("colspan")                          ? &colSpanText
            : attributeName == QLatin1String("style")                            ? &styleText
            : attributeName == sr::Class                                         ? &classText
            : attributeName == sr::Encoding                                      ? &encodingText
                                                                                 : nullptr;
        if (slot && !*slot)
            *slot = attribute.text();
    }

    // Spans never reach outside the grid: a span is kept to one byte and
    // within the largest table, and the grid grows to hold it.
    int span = 1;
    // Text that TryStrToInt rejects keeps the span at 1. A number that is read is clamped to 1 to
    // 255, so rowspan "0" gives 1 and "300" gives 255.
    if (rowSpanText && TryStrToInt(rowSpanText->trimmed(), span))
        m_rowSpan = clampSpan(span);
    span = 1;
    if (colSpanText && TryStrToInt(colSpanText->trimmed(), span))
        m_colSpan = clampSpan(span);
    // The span is then cut at the table's limits: at row r it reaches at most MaxTableRows - r
    // rows, and never less than 1, even when r is already past the limit.
    m_rowSpan = std::clamp(m_rowSpan, 1, std::max(1, TStringGridEx::MaxTableRows - row));
    m_colSpan = std::clamp(m_colSpan, 1, std::max(1, TStringGridEx::MaxTableCols - col));
    // For example, a cell at row 5 with a row span of 3 grows a grid of 6 rows to 8.
    if (grid->RowCount() < row + m_rowSpan)
        grid->SetRowCount(row + m_rowSpan);
    if (grid->ColCount() < col + m_colSpan)
        grid->SetColCount(col + m_colSpan);

    if (styleText) {
        // A pixel size such as "120px": the number before "px".
        const auto pixels = [](QStringView value, int &px) {
            const qsizetype at = value.indexOf(QLatin1String("px"));
            return at >= 0 && TryStrToInt(value.left(at).trimmed().toString(), px);
        };
        for (const QStringView declaration : QStringView(*styleText).tokenize(QLatin1Char(';'))) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            // A declaration with no colon, or with a second colon, is skipped whole.
            if (colon < 0 || declaration.indexOf(QLatin1Char(':'), colon + 1) >= 0)
                continue;
            const QStringView property = declaration.left(colon).trimmed();
            const QStringView value = declaration.mid(colon + 1).trimmed();
            if (property.compare(QLatin1String("background-color"), Qt::CaseInsensitive) == 0) {
                // Window and ButtonFace stand for the grid's two colours, the names SaveToXHtml
                // writes. A hex value that does not parse leaves the colour as it was.
                if (value.compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0) {
                    m_color = grid->Color();
                } else if (value.compare(QLatin1String("ButtonFace"), Qt::CaseInsensitive) == 0) {
                    m_color = grid->FixedColor();
                } else if (value.startsWith(QLatin1Char('#'))) {
                    QColor c;
                    if (readHexColor(value.toString(), c))
                        m_color = c;
                }
            } else if (property.compare(QLatin1String("width"), Qt::CaseInsensitive) == 0) {
                int px = 0;
                // Sizes apply only to a cell one column wide or one row high, because one value
                // cannot be split over a span. "width: 120px" sets the column to 120, and sizes
                // above 10000 are cut to 10000.
                if (m_colSpan == 1 && pixels(value, px))
                    grid->SetColWidths(col, std::clamp(px, 0, kMaxCellExtent));
            } else if (property.compare(QLatin1String("height"), Qt::CaseInsensitive) == 0) {
                int px = 0;
                if (m_rowSpan == 1 && pixels(value, px))
                    grid->SetRowHeights(row, std::clamp(px, 0, kMaxCellExtent));
            }
        }
    }

    // The style is read before the class words, so SGE_Fixed sees the colour already set. A cell
    // styled Window turns to the fixed colour, while a hex colour stays.
    if (classText) {
        // The class words a cell knows, without regard to case; the kinds
        // follow the flags and alignments, in the order of TCellKind.
        static const QLatin1String known[] = {
            QLatin1String("SGE_ReadOnly"), QLatin1String("SGE_Fixed"),   QLatin1String("SGE_Multiline"),
            QLatin1String("SGE_A_Top"),    QLatin1String("SGE_A_Bottom"), QLatin1String("SGE_A_Left"),
            QLatin1String("SGE_A_Right"),  kindClassWord(TCellKind::Text), kindClassWord(TCellKind::Cash),
            kindClassWord(TCellKind::Date), kindClassWord(TCellKind::Integer), kindClassWord(TCellKind::Percent),
            kindClassWord(TCellKind::Email), kindClassWord(TCellKind::Phone), kindClassWord(TCellKind::IBAN),
            kindClassWord(TCellKind::Empty)};
        // Index of the first kind word: known[kFirstKind + k] is the word for the kind with value
        // k.
        constexpr int kFirstKind = 7;
        constexpr int kCount = int(sizeof(known) / sizeof(known[0]));
        for (const QStringView word : QStringView(*classText).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The words as the program writes them are found without the
            // slower comparison that ignores case.
            int found = -1;
            for (int i = 0; i < kCount && found < 0; ++i)
                if (word == known[i])
                    found = i;
            // For example, "sge_k_date" misses the exact pass and matches index 9 on this pass,
            // which sets the kind to 9 - 7 = 2, Date.
            for (int i = 0; i < kCount && found < 0; ++i)
                if (word.compare(known[i], Qt::CaseInsensitive) == 0)
                    found = i;
            switch (found) {
            case 0: m_readOnly = true; break;
            case 1: SetFixed(true); break;
            case 2: m_multiline = true; break;
            case 3: m_alignment |= CellAlignment::Top; break;
            case 4: m_alignment |= CellAlignment::Bottom; break;
            case 5: m_alignment |= CellAlignment::Left; break;
            case 6: m_alignment |= CellAlignment::Right; break;
            default:
                // An unknown word leaves found at -1 and changes nothing. When several kind words
                // appear, the last one wins.
                if (found >= kFirstKind)
                    m_kind = TCellKind(found - kFirstKind);
                break;
            }
        }
    }

    const QString stored = element.text();
    // When the encoding attribute equals sr::Base64, the element's text goes through DecodeValue;
    // otherwise it is stored as read. SetText also marks the grid changed.
    SetText(encodingText && *encodingText == sr::Base64 ? DecodeValue(stored) : stored);
    // The slots are claimed only at this point, so any cell already covering part of the span is
    // deleted here.
    AttachToGrid();
}

TCell::~TCell()
{
    // While the grid is being destroyed, or is freeing all placed cells together, slots are not
    // emptied one by one and nothing is repainted.
    if (m_grid && !m_grid->Destroying() && !m_grid->FFreeingPlacedCells) {
        DetachFromGrid();
        Invalidate();
    }
}

// ---- properties -----------------------------------------------------------

void TCell::SetReadOnly(bool value)
{
    if (m_readOnly == value)
        return;
    m_readOnly = value;
    Invalidate();
}

void TCell::SetFixed(bool value)
{
    if (m_fixed == value)
        return;
    m_fixed = value;
    // The colour follows the flag only while it is the default of the old state: an
    // ordinary-coloured cell turns fixed-coloured and back again, and a custom colour is kept.
    if (value && m_color == m_grid->Color())
        m_color = m_grid->FixedColor();
    else if (!value && m_color == m_grid->FixedColor())
        m_color = m_grid->Color();
    Invalidate();
}

void TCell::SetKind(TCellKind value)
{
    if (m_kind == value)
        return;
    m_kind = value;
    // Changing a placed cell to any kind other than Text empties its stored text, so no text
    // written under the old kind stays behind.
    if (value != TCellKind::Text && Placed())
        m_grid->SetCells(m_col, m_row, QString());
    Invalidate();
}

void TCell::SetAlignment(quint8 value)
{
    if (m_alignment == value)
        return;
    m_alignment = value;
    Invalidate();
}

void TCell::SetColor(const QColor &value)
{
    if (m_color == value)
        return;
    m_color = value;
    Invalidate();
}

void TCell::SetMultiline(bool value)
{
    if (m_multiline == value)
        return;
    m_multiline = value;
    Invalidate();
}

QString TCell::Text() const
{
    // Text lives in the grid's Cells at the cell's top-left slot; a cell that is not placed has no
    // text.
    return Placed() ? m_grid->Cells(m_col, m_row) : QString();
}

void TCell::SetText(const QString &text)
{
    // An unplaced cell drops the text without error. Otherwise the text is stored, the cell
    // repaints and the grid is told it changed.
    if (!Placed())
        return;
    m_grid->SetCells(m_col, m_row, text);
    Invalidate();
    m_grid->Changed();
}

// ---- typed values ---------------------------------------------------------

void TCell::requireKind(TCellKind kind, const char *operation, const QString &value) const
{
    // The message carries the operation name, the formatted value, and the column and row, which
    // is why each setter formats before the check.
    if (m_kind != kind)
        throw Exception(QStringLiteral("TCell.%1(\"%2\") [%3, %4] >> invalid Kind!")
                            .arg(QLatin1String(operation), value)
                            .arg(m_col)
                            .arg(m_row));
}

void TCell::storeTyped(const QString &text)
{
    SetText(text);
}

void TCell::SetInteger(int value)
{
    const QString text = QString::number(value);
    requireKind(TCellKind::Integer, "SetInteger", text);
    storeTyped(text);
}

void TCell::SetPercent(double value)
{
    const QString text = FormatPercent(value);
    requireKind(TCellKind::Percent, "SetPercent", text);
    storeTyped(text);
}

void TCell::SetPercentHundredths(qint64 hundredths)
{
    const QString text = FormatPercentHundredths(hundredths);
    // Both percent setters report as SetPercent, and both cash setters below report as SetCash.
    requireKind(TCellKind::Percent, "SetPercent", text);
    storeTyped(text);
}

void TCell::SetCash(double value)
{
    const QString text = FormatCash(value);
    requireKind(TCellKind::Cash, "SetCash", text);
    storeTyped(text);
}

void TCell::SetCashHundredths(qint64 hundredths)
{
    const QString text = FormatCashHundredths(hundredths);
    requireKind(TCellKind::Cash, "SetCash", text);
    storeTyped(text);
}

void TCell::SetDate(const QDate &date)
{
    // An invalid QDate is stored as empty text, which is how a date cell is cleared.
    const QString text = date.isValid() ? FormatDate(date) : QString();
    requireKind(TCellKind::Date, "SetDate", text);
    storeTyped(text);
}

void TCell::SetPhone(const QString &text)
{
    // A leading '+' is kept apart from the filtered rest; a '+' anywhere else goes to FilterChars
    // with the other characters.
    const QString stored = text.startsWith(QLatin1Char('+')) ? QLatin1Char('+') + FilterChars(text.mid(1), kPhoneChars)
                                                             : FilterChars(text, kPhoneChars);
    requireKind(TCellKind::Phone, "SetPhone", stored);
    storeTyped(stored);
}

void TCell::SetEmail(const QString &text)
{
    const QString stored = FilterChars(text, EmailChars);
    requireKind(TCellKind::Email, "SetEmail", stored);
    storeTyped(stored);
}

void TCell::SetIBAN(const QString &text)
{
    const QString stored = FormatIBAN(text);
    requireKind(TCellKind::IBAN, "SetIBAN", stored);
    storeTyped(stored);
}

double TCell::GetCash() const
{
    // Each getter checks the kind first and then reads the text NieDotyczy, in any letter case, as
    // 0 before parsing.
    if (m_kind != TCellKind::Cash)
        throw Exception(QStringLiteral("TCell.GetCash() [%1, %2] >> invalid Kind!").arg(m_col).arg(m_row));
    const QString text = Text();
    if (text.compare(NieDotyczy, Qt::CaseInsensitive) == 0)
        return 0;
    return StrToCashStrict(text);
}

double TCell::GetPercent() const
{
    if (m_kind != TCellKind::Percent)
        throw Exception(QStringLiteral("TCell.GetPercent() [%1, %2] >> invalid Kind!").arg(m_col).arg(m_row));
    const QString text = Text();
    if (text.compare(NieDotyczy, Qt::CaseInsensitive) == 0)
        return 0;
    return StrToPercent(text);
}

qint64 TCell::GetCashHundredths() const
{
    if (m_kind != TCellKind::Cash)
        throw Exception(QStringLiteral("TCell.GetCash() [%1, %2] >> invalid Kind!").arg(m_col).arg(m_row));
    const QString text = Text();
    if (text.compare(NieDotyczy, Qt::CaseInsensitive) == 0)
        return 0;
    return StrToCashHundredths(text);
}

qint64 TCell::GetPercentHundredths() const
{
    if (m_kind != TCellKind::Percent)
        throw Exception(QStringLiteral("TCell.GetPercent() [%1, %2] >> invalid Kind!").arg(m_col).arg(m_row));
    const QString text = Text();
    if (text.compare(NieDotyczy, Qt::CaseInsensitive) == 0)
        return 0;
    return StrToPercentHundredths(text);
}

bool TCell::IsEmpty() const
{
    const QString text = Text();
    // Empty text and NieDotyczy are empty for every kind, and an Empty-kind cell always is. A
    // cash, percent or integer cell is also empty when its text fails to parse or parses to zero;
    // any other kind with text is not.
    if (text.isEmpty() || text.compare(NieDotyczy, Qt::CaseInsensitive) == 0)
        return true;
    qint64 hundredths = 0;
    int integer = 0;
    switch (m_kind) {
    case TCellKind::Cash:
        return !TryStrToCashHundredths(text, hundredths) || hundredths == 0;
    case TCellKind::Percent:
        return !TryStrToPercentHundredths(text, hundredths) || hundredths == 0;
    case TCellKind::Integer:
        return !TryStrToInt(text, integer) || integer == 0;
    case TCellKind::Empty:
        return true;
    default:
        return false;
    }
}

// Checks only the shape of the text and stores nothing. Text and Empty accept anything, and the
// numeric and date kinds accept whatever their parser accepts.
bool TCell::AcceptsEntry(TCellKind kind, const QString &text)
{
    qint64 hundredths = 0;
    int integer = 0;
    QDate date;
    switch (kind) {
    case TCellKind::Text:
    case TCellKind::Empty:
        return true;
    case TCellKind::Cash:
        return TryStrToCashHundredths(text, hundredths);
    case TCellKind::Date:
        return TryStrToDate(text, date);
    case TCellKind::Integer:
        return TryStrToInt(text, integer);
    case TCellKind::Percent:
        return TryStrToPercentHundredths(text, hundredths);
    case TCellKind::Email: {
        const QStringList parts = text.split(QLatin1Char('@'));
        if (parts.size() != 2)
            return false;
        for (const QString &p : parts)
            if (p.trimmed().isEmpty() || p.contains(QLatin1Char(' ')))
                return false;
        return parts[1].contains(QLatin1Char('.')) && ConsistsOf(text, EmailChars);
    }
    case TCellKind::Phone:
        // One leading '+' is allowed; the rest must pass ConsistsOf with the phone set.
        return ConsistsOf(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text, kPhoneChars);
    case TCellKind::IBAN:
        return IsValidIBAN(text);
    }
    return false;
}

bool TCell::IsValid() const
{
    const QString text = Text();
    // Empty text and NieDotyczy count as valid; here NieDotyczy must match exactly, while the
    // getters compare it without regard to case.
    if (text.isEmpty() || text == NieDotyczy)
        return true;
    return AcceptsEntry(m_kind, text);
}

QString TCell::KindErrorMessage(TCellKind kind)
{
    // Returns the balloon text for a refused entry of the kind. Text and Empty refuse nothing and
    // get an empty string.
    switch (kind) {
    case TCellKind::Cash:
        return QStringLiteral("To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format "
                              "\"9 999,00\", plus opcjonalnie \"zł\" lub \"PLN\".");
    case TCellKind::Date:
        return QStringLiteral("To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i dwóch "
                              "separatorów \"-\", w formacie \"RRRR-MM-DD\".");
    case TCellKind::Integer:
        return QStringLiteral("To nie jest prawidłowa liczba!\r\nPrawidłowa liczba składa się ze cyfr i spacji, może "
                              "też zawierać znak \"-\" na początku.");
    case TCellKind::Percent:
        return QStringLiteral("To nie jest prawidłowy zapis procentów!\r\nprawidłowy zapis procentów składa się ze "
                              "cyfr, spacji i znaku \",\", może też zawierać znak \"-\" na początku oraz znak \"%\" "
                              "na końcu.");
    case TCellKind::Email:
        return QStringLiteral("To nie jest prawidłowy adres e-mail!\r\nPrawidłowy adres e-mail ma format "
                              "\"user@example.com\".");
    case TCellKind::Phone:
        return QStringLiteral("To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny składa "
                              "się ze cyfr i spacji, może też zawierać znak \"+\" na początku.");
    case TCellKind::IBAN:
        return QStringLiteral("To nie jest prawidłowy numer polskiego rachunku bankowego!\r\nPrawidłowy numer "
                              "powinien składać się z 26 cyfr (opcjonalnie rozdzielonych spacjami), plus opcjonalny "
                              "kod Polski \"PL\" na początku.");
    case TCellKind::Text:
    case TCellKind::Empty:
        break;
    }
    return QString();
}

QString TCell::KindClassWord(TCellKind kind)
{
    return kindClassWord(kind);
}

bool TCell::ValidateEdit()
{
    // Runs with the editor open on this cell. ShowEditor never opens the editor for an Empty cell,
    // so reaching here with one throws.
    if (m_kind == TCellKind::Empty)
        throw Exception(QStringLiteral("TCell.ValidateEdit() >> Error 1!"));
    const QString t = m_grid->CellEditor()->Text();
    // Text cells store the entry as typed and never fail.
    if (m_kind == TCellKind::Text) {
        SetText(t);
        m_grid->Host().hints().hide();
        return true;
    }
    if (t == NieDotyczy) {
        // NieDotyczy bypasses the typed setters, which take values rather than text, and is
        // written straight into the grid.
        m_grid->SetCells(m_col, m_row, t);
        m_grid->Host().hints().hide();
        return true;
    }
    // An empty entry clears the value: cash, percent and integer cells get a formatted zero, and a
    // date cell or any other kind gets empty text.
    if (t.isEmpty()) {
        switch (m_kind) {
        case TCellKind::Cash:
            SetCashHundredths(0);
            break;
        case TCellKind::Percent:
            SetPercentHundredths(0);
            break;
        case TCellKind::Integer:
            SetInteger(0);
            break;
        case TCellKind::Date:
            SetDate(QDate());
            break;
        default:
            m_grid->SetCells(m_col, m_row, QString());
            break;
        }
        m_grid->Host().hints().hide();
        return true;
    }
    // A refused entry returns false and leaves the cell's text as it was, so the editor stays open
    // on it.
    if (!AcceptsEntry(m_kind, t))
        return false;
    // The entry is parsed again for its value and stored through the typed setter, so the cell
    // keeps the normalized form rather than what was typed. Each parse repeats the one
    // AcceptsEntry used, so it succeeds.
    qint64 hundredths = 0;
    int integer = 0;
    QDate date;
    switch (m_kind) {
    case TCellKind::Cash:
        TryStrToCashHundredths(t, hundredths);
        SetCashHundredths(hundredths);
        break;
    case TCellKind::Percent:
        TryStrToPercentHundredths(t, hundredths);
        SetPercentHundredths(hundredths);
        break;
    case TCellKind::Date:
        TryStrToDate(t, date);
        SetDate(date);
        break;
    case TCellKind::Integer:
        TryStrToInt(t, integer);
        SetInteger(integer);
        break;
    case TCellKind::Email:
        SetEmail(t);
        break;
    case TCellKind::Phone:
        SetPhone(t);
        break;
    case TCellKind::IBAN:
        SetIBAN(t);
        break;
    default:
        break;
    }
    m_grid->Host().hints().hide();
    return true;
}

// ---- placement ------------------------------------------------------------

bool TCell::GetSelected() const
{
    // Throws for an unplaced cell. Otherwise returns true when the grid's current cell lies
    // anywhere in the span: a cell at (2, 3) spanning 2 by 2 is selected when the current cell is
    // (3, 4).
    if (!m_grid || !Placed())
        throw Exception(QStringLiteral("TCell.GetSelected(); >> error 1"));
    const int c = m_grid->Col();
    const int r = m_grid->Row();
    return c >= m_col && c < m_col + m_colSpan && r >= m_row && r < m_row + m_rowSpan;
}

void TCell::AttachToGrid()
{
    if (!m_grid || !Placed())
        throw Exception(QStringLiteral("TCell.AttachToGrid(); >> error 1"));
    // The span is clipped to the grid's current size, so slots beyond ColCount or RowCount are
    // never touched.
    const int lastCol = std::min(m_col + m_colSpan, m_grid->ColCount());
    const int lastRow = std::min(m_row + m_rowSpan, m_grid->RowCount());
    for (int r = m_row; r < lastRow; ++r)
        for (int c = m_col; c < lastCol; ++c) {
            // A different cell found in a slot is deleted, not just overwritten, so no slot points
            // at a cell that no longer covers it. Deleting it also empties its other slots, inside
            // and outside this span.
            QObject *other = m_grid->Objects(c, r);
            if (other && other != this)
                delete other; // its destructor empties every slot it held
            m_grid->SetObjects(c, r, this);
        }
}

void TCell::DetachFromGrid()
{
    // Does nothing for an unplaced cell; a slot is emptied only if it still points at this cell.
    if (!m_grid || !Placed())
        return;
    const int lastCol = std::min(m_col + m_colSpan, m_grid->ColCount());
    const int lastRow = std::min(m_row + m_rowSpan, m_grid->RowCount());
    for (int r = m_row; r < lastRow; ++r)
        for (int c = m_col; c < lastCol; ++c)
            if (m_grid->Objects(c, r) == this)
                m_grid->SetObjects(c, r, nullptr);
}

void TCell::GrowRowSpan(int n)
{
    // Detaching first releases the slots of the old extent, and reattaching claims the new extent,
    // deleting any cell standing in it. Slots given up by shrinking are left empty.
    DetachFromGrid();
    m_rowSpan = std::clamp(m_rowSpan + n, 1, kMaxSpan);
    AttachToGrid();
    Invalidate();
}

void TCell::ShrinkRowSpan(int n)
{
    DetachFromGrid();
    m_rowSpan = std::clamp(m_rowSpan - n, 1, kMaxSpan);
    AttachToGrid();
    Invalidate();
}

void TCell::ShowEditor()
{
    // Read-only and Empty cells never open the editor.
    if (m_readOnly || m_kind == TCellKind::Empty)
        return;
    // When the selection is not exactly this cell's top-left slot, the grid focuses that slot
    // first. Show may then throw SilentAbort.
    if (!(m_grid->Selection() == GridRect{m_col, m_row, m_col, m_row}))
        m_grid->FocusCell(m_col, m_row);
    m_grid->CellEditor()->Show(this);
}

// ---- painting -------------------------------------------------------------

bool TCell::Printing() const
{
    return m_grid && m_grid->Printing();
}

QRect TCell::GetRect() const
{
    if (!m_grid || !Placed())
        return QRect();
    const int lw = m_grid->GridLineWidth();
    // The span is clipped to the grid. The rectangle starts at the first column and the first row
    // of the span that are on screen; leading columns and rows scrolled out of view are skipped.
    const int lastCol = std::min(m_col + m_colSpan, m_grid->ColCount()) - 1;
    const int lastRow = std::min(m_row + m_rowSpan, m_grid->RowCount()) - 1;
    // The first column and row of the span that show.
    int fc = -1, x = 0, w = 0;
    for (int c = m_col; c <= lastCol && fc < 0; ++c)
        if (m_grid->ColumnExtent(c, x, w))
            fc = c;
    int fr = -1, y = 0, h = 0;
    for (int r = m_row; r <= lastRow && fr < 0; ++r)
        if (m_grid->RowExtent(r, y, h))
            fr = r;
    if (fc < 0 || fr < 0)
        return QRect();
    const QRect colRect(x, 0, w, 1);
    const QRect rowRect(0, y, 1, h);
    int left = colRect.left();
    // A partly shown first column is pushed left by its hidden part so the rectangle keeps the
    // column's full width: 30 pixels shown at x = 0 of an 80-wide column give left = 0 + 30 - 80 =
    // -50.
    if (fc > m_col && colRect.width() < m_grid->ColWidths(fc))
        left = colRect.left() + colRect.width() - m_grid->ColWidths(fc);
    int top = rowRect.top();
    if (fr > m_row && rowRect.height() < m_grid->RowHeights(fr))
        top = rowRect.top() + rowRect.height() - m_grid->RowHeights(fr);
    int right = left + m_grid->ColWidths(fc);
    int bottom = top + m_grid->RowHeights(fr);
    // Each following column adds its width plus one grid line: from left = -50, columns of 80 and
    // 60 and a line of 1 give right = -50 + 80 + 61 = 91.
    for (int c = fc + 1; c <= lastCol; ++c)
        right += m_grid->ColWidths(c) + lw;
    for (int r = fr + 1; r <= lastRow; ++r)
        bottom += m_grid->RowHeights(r) + lw;
    return QRect(left, top, right - left, bottom - top);
}

unsigned TCell::TextFlags(const QRect &rect, bool measure) const
{
    unsigned flags = 0;
    // Right wins over Left, and Bottom wins over Top, when both bits are set; no bit means
    // centred.
    if (m_alignment & CellAlignment::Right)
        flags |= GridTextFlag::Right;
    else if (m_alignment & CellAlignment::Left)
        flags |= GridTextFlag::Left;
    else
        flags |= GridTextFlag::Center;
    if (m_alignment & CellAlignment::Bottom)
        flags |= GridTextFlag::Bottom;
    else if (m_alignment & CellAlignment::Top)
        flags |= GridTextFlag::Top;
    else
        flags |= GridTextFlag::VCenter;
    // Multiline cells always wrap, both when measuring and when drawing.
    if (m_multiline)
        return flags | GridTextFlag::WordBreak;
    // A caption (a fixed cell's text) too long for one line wraps at word
    // boundaries where its lines fit the cell, and needs the room of those
    // lines; where they do not fit it stays one line cut with an ellipsis,
    // which shows that something is missing.
    if (m_fixed) {
        const unsigned wrapped = flags | GridTextFlag::WordBreak;
        // Measuring always asks for the wrapped form, so rows are sized for a wrapped caption;
        // drawing then checks whether that form fits.
        if (measure)
            return wrapped;
        // With a null painter DrawGridText only measures, here the wrapped text within rect.
        const QRect needed = DrawGridText(nullptr, m_grid->font(), rect, Text(), wrapped, true);
        if (needed.width() <= rect.width() && needed.height() <= rect.height())
            return wrapped;
    }
    // The ellipsis is added only when drawing, never when measuring.
    return flags | GridTextFlag::SingleLine | (measure ? 0u : unsigned(GridTextFlag::EndEllipsis));
}

QRect TCell::MeasureText() const
{
    if (!m_grid || !Placed())
        return QRect();
    // Measured over the span's full extent, whether or not it is scrolled
    // into view, so that rows below the visible part fit their text too.
    const int lw = m_grid->GridLineWidth();
    const int lastCol = std::min(m_col + m_colSpan, m_grid->ColCount()) - 1;
    const int lastRow = std::min(m_row + m_rowSpan, m_grid->RowCount()) - 1;
    // Starting at minus one line width counts only the lines between columns: widths of 50 and 60
    // with a line of 1 give -1 + 51 + 61 = 111.
    int width = -lw;
    for (int c = m_col; c <= lastCol; ++c)
        width += m_grid->ColWidths(c) + lw;
    int height = -lw;
    for (int r = m_row; r <= lastRow; ++r)
        height += m_grid->RowHeights(r) + lw;
    const QRect shown = GetRect();
    // The rectangle sits at the shown top-left, or at the origin when no part of the cell is on
    // screen.
    QRect result(shown.isEmpty() ? QPoint(0, 0) : shown.topLeft(), QSize(std::max(0, width), std::max(0, height)));
    if (m_kind == TCellKind::Empty)
        return result;
    // The 3-pixel inset matches the one Draw leaves around the text, and it is added back around
    // the measured text.
    const QRect inner = result.adjusted(3, 3, -3, -3);
    const QRect text = DrawGridText(nullptr, m_grid->font(), inner, Text(), TextFlags(inner, true), true);
    return text.adjusted(-3, -3, 3, 3);
}

void TCell::Invalidate() const
{
    if (!m_grid || m_grid->Destroying() || !Placed())
        return;
    const QRect r = GetRect();
    if (!r.isEmpty()) {
        // The margin of one line width plus 2 covers the black frame that fixed cells draw outside
        // their rectangle.
        const int m = m_grid->GridLineWidth() + 2;
        m_grid->viewport()->update(r.adjusted(-m, -m, m, m));
    }
}

void TCell::Draw(QPainter &painter) const
{
    if (!m_grid || m_grid->Destroying())
        return;
    QRect r = GetRect();
    if (r.isEmpty())
        return;
    const bool printing = Printing();
    const int lw = m_grid->GridLineWidth();
    QColor brush = m_color;
    painter.save();
    // A fixed cell on screen gets a black border lw wide just outside r, which is why Invalidate
    // widens its area.
    if (m_fixed && !printing && lw > 0) {
        const QRect frame = r.adjusted(-lw, -lw, lw, lw);
        painter.fillRect(frame, Qt::black);
        painter.fillRect(r, brush);
    }
    // A disabled grid's grey wins over the Empty colour, and both win over the cell's own colour;
    // the frame fill above still used the cell's own colour.
    if (m_kind == TCellKind::Empty)
        brush = m_grid->FixedColor();
    if (!m_grid->isEnabled())
        brush = QColor(240, 240, 240);
    // In print the cell grows by one pixel on each side to cover the grid lines, and it gets a
    // grey border below instead of the gradient.
    if (printing)
        r.adjust(-1, -1, 1, 1);
    // A fixed cell on screen is filled with a gradient from the brush scaled by 1.05 to the brush
    // scaled by 0.85.
    if (m_fixed && !printing)
        grid::GradientFillRect(painter, r, grid::ScaleColor(brush, 1.05), 0, grid::ScaleColor(brush, 0.85));
    else
        painter.fillRect(r, brush);
    const QRect textRect = r.adjusted(3, 3, -3, -3);
    if (m_kind != TCellKind::Empty) {
        painter.setPen(Qt::black);
        DrawGridText(&painter, m_grid->font(), textRect, Text(), TextFlags(textRect, false));
    }
    // A read-only cell shows no editor, so its selection is marked by a dotted rectangle 2 pixels
    // outside the text area. GetRect was not empty, so the cell is placed and GetSelected does not
    // throw.
    if (!printing && m_readOnly && GetSelected()) {
        const QRect focus = textRect.adjusted(-2, -2, 2, 2);
        QPaintEngine *engine = painter.paintEngine();
        // Where the engine supports raster operations, the dots invert what lies under them;
        // elsewhere they are drawn plain black.
        if (engine && engine->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (printing) {
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

// ---- the stored table -----------------------------------------------------

void TCell::SaveToXHtml(xml::Node rowElement) const
{
    xml::Document doc = rowElement.ownerDocument();
    // Fixed cells, and cells whose top-left lies in the grid's fixed rows or columns, are written
    // as th; all others are written as td.
    const bool data = !m_fixed && m_col >= m_grid->FixedCols() && m_row >= m_grid->FixedRows();
    xml::Node el = rowElement.appendChild(doc.createElement(data ? sr::Td : sr::Th));
    el.setAttribute(QStringLiteral("colspan"), QString::number(m_colSpan));
    el.setAttribute(QStringLiteral("rowspan"), QString::number(m_rowSpan));
    // The text is always written encoded, with the encoding attribute that the reading constructor
    // checks.
    el.setAttribute(sr::Encoding, sr::Base64);
    el.setText(EncodeValue(Text()));

    // The style and the class words are written straight into one string
    // each: a budget writes thousands of cells at every change of task.
    QString style;
    style.reserve(128);
    style += QLatin1String("background-color: ");
    // The grid's two colours are written by name, so a table read into a grid with other colours
    // takes that grid's colours; any other colour is written as #RRGGBB.
    if (m_color == m_grid->Color())
        style += QLatin1String("Window");
    else if (m_color == m_grid->FixedColor())
        style += QLatin1String("ButtonFace");
    else
        style += colorText(m_color);
    // Width and height are summed over the span from the grid's stored sizes, without grid lines;
    // the reader applies them only to cells one column wide or one row high.
    int width = 0;
    for (int c = m_col; c < m_col + m_colSpan; ++c)
        width += m_grid->StoredColWidth(c);
    int height = 0;
    for (int r = m_row; r < m_row + m_rowSpan; ++r)
        height += m_grid->StoredRowHeight(r);
    style += QLatin1String("; width: ");
    style += QString::number(width);
    style += QLatin1String("px; height: ");
    style += QString::number(height);
    style += QLatin1String("px; vertical-align: ");
    if (m_alignment & CellAlignment::Top)
        style += QLatin1String("top");
    else if (m_alignment & CellAlignment::Bottom)
        style += QLatin1String("bottom");
    else
        style += QLatin1String("middle");
    style += QLatin1String("; text-align: ");
    if (m_alignment & CellAlignment::Left)
        style += QLatin1String("left");
    else if (m_alignment & CellAlignment::Right)
        style += QLatin1String("right");
    else
        style += QLatin1String("center");
    el.setAttribute(QStringLiteral("style"), style);

    QString words;
    words.reserve(64);
    const auto word = [&words](QLatin1String w) {
        if (!words.isEmpty())
            words += QLatin1Char(' ');
        words += w;
    };
    if (m_readOnly)
        word(QLatin1String("SGE_ReadOnly"));
    if (m_fixed)
        word(QLatin1String("SGE_Fixed"));
    if (m_multiline)
        word(QLatin1String("SGE_Multiline"));
    if (m_alignment & CellAlignment::Top)
        word(QLatin1String("SGE_A_Top"));
    if (m_alignment & CellAlignment::Bottom)
        word(QLatin1String("SGE_A_Bottom"));
    if (m_alignment & CellAlignment::Left)
        word(QLatin1String("SGE_A_Left"));
    if (m_alignment & CellAlignment::Right)
        word(QLatin1String("SGE_A_Right"));
    // The kind word is always written, after the flags and alignments.
    word(kindClassWord(m_kind));
    el.setAttribute(sr::Class, words);

    // Only editable cells carry the sr::Crc attribute: cash for cash cells, percent for percent
    // cells, and text for every other kind.
    if (!m_readOnly && !m_fixed)
        el.setAttribute(sr::Crc, m_kind == TCellKind::Cash      ? QStringLiteral("cash")
                                 : m_kind == TCellKind::Percent ? QStringLiteral("percent")
                                                                : QStringLiteral("text"));
}

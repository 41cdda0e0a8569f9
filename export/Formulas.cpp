/*
 * Parses sheet formulas written in R1C1 notation into a tree of nodes, then uses that tree three
 * ways: it checks that each reference lands on the sheet from a given cell, rewrites the formula
 * in A1 notation for that cell, and computes its value from cells read through a CellSource. Only
 * numbers, quoted texts, references, areas, the six comparisons, + - * /, signs, parentheses and
 * the functions SUM and IF are accepted, and anything else throws ESheetError naming the formula.
 * ParseR1C1 must come first. Its result is shared and const, so one tree can be written or
 * evaluated for any cell. Values carry a kind (blank, number, text, boolean or error), and an
 * error met while evaluating becomes the result, as in a sheet.
 */
#include "export/Formulas.h"

#include "export/SheetErrors.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace sheet {

Value Value::OfNumber(double number)
{
    Value v;
    v.kind = Kind::Number;
    v.number = number;
    return v;
}

Value Value::OfText(const QString &text)
{
    Value v;
    v.kind = Kind::Text;
    v.text = text;
    return v;
}

// A boolean keeps its truth in number as 1 or 0, so arithmetic and IF read it through asNumber
// like any other number.
Value Value::OfBoolean(bool value)
{
    Value v;
    v.kind = Kind::Boolean;
    v.number = value ? 1 : 0;
    return v;
}

// An error keeps its code, such as "#VALUE!", in text, so it can travel upward unchanged as a
// result.
Value Value::OfError(const QString &code)
{
    Value v;
    v.kind = Kind::Error;
    v.text = code;
    return v;
}

namespace {

// The longest formula text ParseR1C1 accepts; longer text throws before any parsing starts.
constexpr int kMaxFormulaLength = 8192;
// The most arguments a SUM or IF call may hold; this is checked only after all of them are parsed.
constexpr int kMaxArguments = 255;

// A reference as written: an offset from the formula's cell, or a fixed row
// or column.
struct Reference
{
    // With rowRelative set, row is an offset from the formula's own row (R[-1] stores -1);
    // otherwise it is the absolute row number (R5 stores 5). The column fields work the same way.
    bool rowRelative = true;
    int row = 0;
    bool columnRelative = true;
    int column = 0;

    // These resolve a reference to a sheet position: from base 10, R[-1] gives row 9 and R5 gives
    // row 5.
    int RowFrom(int base) const { return rowRelative ? base + row : row; }
    int ColumnFrom(int base) const { return columnRelative ? base + column : column; }
};

} // namespace

// Only the fields that fit the kind are used: number and text for literals, first (and last for an
// Area) for references, and parts for the operand of Negate or Group, the two sides of Binary and
// the arguments of Call.
struct Formula::Node
{
    enum class Kind { Number, Text, Reference, Area, Negate, Binary, Call, Group };
    Kind kind = Kind::Number;
    double number = 0;
    QString text; // a number's literal, a text, an operator, a function's name
    Reference first;
    Reference last;
    // The node owns its children. Binary always has two, Negate and Group one, and Call one per
    // argument.
    std::vector<std::unique_ptr<Node>> parts;
};

namespace {

using Node = Formula::Node;

// The error carries both the problem and the whole formula text. Because refuse never returns,
// primary may end on a call to it without a return statement.
[[noreturn]] void refuse(const QString &formula, const QString &problem)
{
    throw ESheetError(QStringLiteral("Range.FormulaR1C1() >> %1 in \"%2\"").arg(problem, formula));
}

// The parser reads by recursive descent in the order comparison, additive, term, unary, primary.
// As a result * and / bind tighter than + and -, and both bind tighter than comparisons. m_at is
// the reading position in m_text.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Parse skips the leading "=", parses one comparison, and throws if anything but spaces
    // remains. For example, "=1 2" fails on "2".
    std::unique_ptr<Node> Parse()
    {
        if (!m_text.startsWith(QLatin1Char('=')))
            refuse(m_text, QStringLiteral("a formula begins with \"=\""));
        m_at = 1;
        auto root = comparison();
        skipBlanks();
        if (m_at != m_text.size())
            refuse(m_text, QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_at)));
        return root;
    }

private:
    // Only spaces count as blanks; a tab or line break reaches the parser as an unexpected
    // character.
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == QLatin1Char(' '))
            ++m_at;
    }
    // Returns the next character without consuming it, or a null QChar at the end of the text.
    QChar peek()
    {
        skipBlanks();
        return m_at < m_text.size() ? m_text[m_at] : QChar();
    }
    // Consumes token only when the text at the position starts with it, case-sensitively. When
    // there is no match, the position stays just past the skipped blanks.
    bool take(const QString &token)
    {
        skipBlanks();
        if (!QStringView(m_text).mid(m_at).startsWith(token))
            return false;
        m_at += int(token.size());
        return true;
    }

    static std::unique_ptr<Node> binary(const QString &op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Binary;
        node->text = op;
        node->parts.push_back(std::move(left));
        node->parts.push_back(std::move(right));
        return node;
    }

    // Only one comparison is taken per level: "=1<2<3" parses 1<2 and then fails on the leftover
    // "<3", though a parenthesised comparison may be compared again.
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        // The two-character operators first, so that "<=" is not "<".
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (take(QLatin1String(op)))
                return binary(QLatin1String(op), std::move(left), additive());
        }
        return left;
    }

    // The loop makes a chain group to the left: "=1-2-3" becomes (1-2)-3, which is -4.
    std::unique_ptr<Node> additive()
    {
        auto left = term();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return left;
            // peek has already skipped the blanks, so m_at points at the operator itself.
            ++m_at;
            left = binary(QString(c), std::move(left), term());
        }
    }

    // Like additive, this groups to the left: "=8/4/2" is (8/4)/2, which is 1.
    std::unique_ptr<Node> term()
    {
        auto left = unary();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                return left;
            ++m_at;
            left = binary(QString(c), std::move(left), unary());
        }
    }

    // Signs nest and bind tighter than * and /, so "=-2*3" is (-2)*3. A leading + leaves no node,
    // so TextA1 does not write it back.
    std::unique_ptr<Node> unary()
    {
        if (take(QStringLiteral("-"))) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Negate;
            node->parts.push_back(unary());
            return node;
        }
        if (take(QStringLiteral("+")))
            return unary();
        return primary();
    }

    // Order matters here. A reference is tried before a function name, so "RC" or "R1C1" is a
    // reference, while reference rejects longer names such as "ROUND" so that they reach call.
    std::unique_ptr<Node> primary()
    {
        const QChar c = peek();
        if (c.isNull())
            refuse(m_text, QStringLiteral("the formula ends too early"));
        if (c.isDigit() || c == QLatin1Char('.'))
            return numberLiteral();
        if (c == QLatin1Char('"'))
            return textLiteral();
        if (c == QLatin1Char('(')) {
            ++m_at;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Group;
            node->parts.push_back(comparison());
            if (!take(QStringLiteral(")")))
                refuse(m_text, QStringLiteral("a \")\" is missing"));
            return node;
        }
        Reference first;
        if (reference(first)) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Reference;
            node->first = first;
            // The two corners of an area may be written in either order; sum takes the lower and
            // higher row and column of them.
            if (take(QStringLiteral(":"))) {
                node->kind = Node::Kind::Area;
                if (!reference(node->last))
                    refuse(m_text, QStringLiteral("an area ends in no reference"));
            }
            return node;
        }
        // Letters that do not form a reference are read as a function name.
        if (c.isLetter())
            return call();
        refuse(m_text, QStringLiteral("unexpected \"%1\"").arg(c));
    }

    // Takes digits and dots, then an exponent only when digits follow it. "1e5" is one number,
    // while in "=2e" the "e" is left behind and Parse rejects it. The literal's text is kept so
    // that TextA1 writes it exactly as given.
    std::unique_ptr<Node> numberLiteral()
    {
        const int start = m_at;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == QLatin1Char('.')))
            ++m_at;
        if (m_at < m_text.size() && (m_text[m_at] == QLatin1Char('E') || m_text[m_at] == QLatin1Char('e'))) {
            int at = m_at + 1;
            if (at < m_text.size() && (m_text[at] == QLatin1Char('+') || m_text[at] == QLatin1Char('-')))
                ++at;
            if (at < m_text.size() && m_text[at].isDigit()) {
                m_at = at;
                while (m_at < m_text.size() && m_text[m_at].isDigit())
                    ++m_at;
            }
        }
        auto node = std::make_unique<Node>();
        node->text = m_text.mid(start, m_at - start);
        bool ok = false;
        node->number = node->text.toDouble(&ok);
        if (!ok)
            refuse(m_text, QStringLiteral("\"%1\" is no number").arg(node->text));
        return node;
    }

    // Inside the quotes, a doubled quote stands for one quote character: "a""b" gives a"b. No
    // other escape is recognised.
    std::unique_ptr<Node> textLiteral()
    {
        ++m_at; // the opening quote
        QString text;
        for (;;) {
            if (m_at >= m_text.size())
                refuse(m_text, QStringLiteral("a text has no closing quote"));
            if (m_text[m_at] == QLatin1Char('"')) {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == QLatin1Char('"')) {
                    text += QLatin1Char('"');
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            text += m_text[m_at++];
        }
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Text;
        node->text = text;
        return node;
    }

    // "R[-1]C[2]", "RC", "R5C3": a row part and a column part, each an
    // offset in brackets, a fixed number or nothing (the formula's own row or
    // column). A name that merely begins with R ("ROUND") is no reference.
    bool reference(Reference &ref)
    {
        skipBlanks();
        // Matching works on a copy of the position, which is stored back only on success. A failed
        // match therefore leaves the parser where it was, apart from skipped blanks.
        int at = m_at;
        // Letters match in either case. A bracket must hold an integer offset, a bare number is an
        // absolute index, and nothing after the letter means offset 0.
        auto part = [&](QChar letter, bool &relative, int &value) {
            if (at >= m_text.size() || m_text[at].toUpper() != letter)
                return false;
            ++at;
            relative = true;
            value = 0;
            if (at < m_text.size() && m_text[at] == QLatin1Char('[')) {
                // The offset runs to the first "]" after the bracket. If the text between them is
                // not an integer, the whole text is no reference.
                int end = int(m_text.indexOf(QLatin1Char(']'), at));
                if (end < 0)
                    return false;
                bool ok = false;
                value = m_text.mid(at + 1, end - at - 1).toInt(&ok);
                if (!ok)
                    return false;
                at = end + 1;
            } else if (at < m_text.size() && m_text[at].isDigit()) {
                const int start = at;
                while (at < m_text.size() && m_text[at].isDigit())
                    ++at;
                relative = false;
                value = m_text.mid(start, at - start).toInt();
            }
            return true;
        };
        Reference r;
        if (!part(QLatin1Char('R'), r.rowRelative, r.row) || !part(QLatin1Char('C'), r.columnRelative, r.column))
            return false;
        // A letter, digit, "(", "_" or "." right after the column part means a longer name, so
        // "RCX" is not taken as a reference.
        if (at < m_text.size() && (m_text[at].isLetterOrNumber() || m_text[at] == QLatin1Char('(')
                                   || m_text[at] == QLatin1Char('_') || m_text[at] == QLatin1Char('.')))
            return false;
        m_at = at;
        ref = r;
        return true;
    }

    // Reads a name made of letters, digits and dots and upper-cases it, so "sum" is accepted; only
    // SUM and IF are known. An empty argument list parses but is refused below, because SUM needs
    // at least one argument and IF two or three.
    std::unique_ptr<Node> call()
    {
        const int start = m_at;
        while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == QLatin1Char('.')))
            ++m_at;
        const QString name = m_text.mid(start, m_at - start).toUpper();
        if (name != QLatin1String("SUM") && name != QLatin1String("IF"))
            refuse(m_text, QStringLiteral("unknown function \"%1\"").arg(name));
        if (!take(QStringLiteral("(")))
            refuse(m_text, QStringLiteral("\"%1\" without its arguments").arg(name));
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Call;
        node->text = name;
        if (!take(QStringLiteral(")"))) {
            do {
                node->parts.push_back(comparison());
            } while (take(QStringLiteral(",")));
            if (!take(QStringLiteral(")")))
                refuse(m_text, QStringLiteral("a \")\" is missing"));
        }
        if (node->parts.size() > size_t(kMaxArguments))
            refuse(m_text, QStringLiteral("%1 has more than %2 arguments").arg(name).arg(kMaxArguments));
        const int count = int(node->parts.size());
        if ((name == QLatin1String("SUM") && count < 1) || (name == QLatin1String("IF") && (count < 2 || count > 3)))
            refuse(m_text, QStringLiteral("%1 with %2 arguments").arg(name).arg(count));
        return node;
    }

    const QString &m_text;
    int m_at = 0;
};

// Resolves the reference from the formula's cell and throws if it falls outside 1..MaxRows or
// 1..MaxColumns. For example, R[-1]C placed in row 1 gives row 0 and throws, naming the cell as
// A1.
void checkReference(const QString &formula, const Reference &ref, int row, int column)
{
    const int r = ref.RowFrom(row);
    const int c = ref.ColumnFrom(column);
    if (r < 1 || r > MaxRows || c < 1 || c > MaxColumns)
        throw ESheetError(QStringLiteral("Range.FormulaR1C1() >> \"%1\" refers beyond the sheet from %2")
                              .arg(formula, CellNameA1(row, column)));
}

// Walks the whole tree, checking both corners of every area and each reference inside operands and
// arguments.
void checkNode(const QString &formula, const Node &node, int row, int column)
{
    if (node.kind == Node::Kind::Reference || node.kind == Node::Kind::Area)
        checkReference(formula, node.first, row, column);
    if (node.kind == Node::Kind::Area)
        checkReference(formula, node.last, row, column);
    for (const auto &part : node.parts)
        checkNode(formula, *part, row, column);
}

// Absolute parts get a "$", and relative ones are resolved from the target cell. At row 5, column
// 1, R[-1]C[2] gives C4 and R5C3 gives $C$5.
QString referenceA1(const Reference &ref, int row, int column)
{
    return (ref.columnRelative ? QString() : QStringLiteral("$")) + ColumnLetters(ref.ColumnFrom(column))
           + (ref.rowRelative ? QString() : QStringLiteral("$")) + QString::number(ref.RowFrom(row));
}

// Writes the tree back without spaces. Parentheses come only from Group nodes, which the parser
// keeps so the written order of operations matches the parsed one.
void writeA1(const Node &node, int row, int column, QString &out)
{
    switch (node.kind) {
    case Node::Kind::Number:
        out += node.text;
        break;
    case Node::Kind::Text:
        // Quotes inside a text are doubled again, reversing textLiteral.
        out += QLatin1Char('"') + QString(node.text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        break;
    case Node::Kind::Reference:
        out += referenceA1(node.first, row, column);
        break;
    case Node::Kind::Area:
        out += referenceA1(node.first, row, column) + QLatin1Char(':') + referenceA1(node.last, row, column);
        break;
    case Node::Kind::Negate:
        out += QLatin1Char('-');
        writeA1(*node.parts[0], row, column, out);
        break;
    case Node::Kind::Binary:
        writeA1(*node.parts[0], row, column, out);
        out += node.text;
        writeA1(*node.parts[1], row, column, out);
        break;
    case Node::Kind::Group:
        out += QLatin1Char('(');
        writeA1(*node.parts[0], row, column, out);
        out += QLatin1Char(')');
        break;
    case Node::Kind::Call:
        out += node.text + QLatin1Char('(');
        for (size_t i = 0; i < node.parts.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            writeA1(*node.parts[i], row, column, out);
        }
        out += QLatin1Char(')');
        break;
    }
}

const QString kValueError = QStringLiteral("#VALUE!");
const QString kDivisionError = QStringLiteral("#DIV/0!");

// A value as a number for arithmetic: an empty cell is 0, a text is an error.
bool asNumber(const Value &v, double &number, Value &error)
{
    switch (v.kind) {
    case Value::Kind::Blank:
        number = 0;
        return true;
    case Value::Kind::Number:
    // A boolean counts as 1 or 0. An error value is handed back unchanged through error.
    case Value::Kind::Boolean:
        number = v.number;
        return true;
    case Value::Kind::Text:
        error = Value::OfError(kValueError);
        return false;
    case Value::Kind::Error:
        error = v;
        return false;
    }
    return false;
}

// Numbers compare below texts, texts without regard to case, as sheets do.
int compare(const Value &a, const Value &b)
{
    const bool aText = a.kind == Value::Kind::Text;
    const bool bText = b.kind == Value::Kind::Text;
    if (aText != bText)
        return aText ? 1 : -1;
    if (aText)
        return a.text.compare(b.text, Qt::CaseInsensitive);
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// Computes values for a formula placed at m_row, m_column; relative references resolve from that
// cell, and cells are read through m_cells.
class Evaluator
{
public:
    Evaluator(int row, int column, CellSource &cells) : m_row(row), m_column(column), m_cells(cells) {}

    Value Of(const Node &node)
    {
        switch (node.kind) {
        case Node::Kind::Number:
            return Value::OfNumber(node.number);
        case Node::Kind::Text:
            return Value::OfText(node.text);
        case Node::Kind::Reference:
            // A referenced cell's value is returned as it is. A blank cell stays blank here and
            // becomes 0 only in arithmetic, in comparisons or in Evaluate's final result.
            return m_cells.ValueAt(node.first.RowFrom(m_row), node.first.ColumnFrom(m_column));
        case Node::Kind::Area:
            // An area stands only inside a function that takes one.
            return Value::OfError(kValueError);
        case Node::Kind::Group:
            return Of(*node.parts[0]);
        case Node::Kind::Negate: {
            double n = 0;
            Value error;
            if (!asNumber(Of(*node.parts[0]), n, error))
                return error;
            return Value::OfNumber(-n);
        }
        case Node::Kind::Binary:
            return binary(node);
        case Node::Kind::Call:
            return node.text == QLatin1String("SUM") ? sum(node) : choice(node);
        }
        return Value();
    }

private:
    // Both sides are evaluated before any check, and the left error wins: "=1/0+"x"" gives
    // #DIV/0!, not #VALUE!.
    Value binary(const Node &node)
    {
        Value a = Of(*node.parts[0]);
        Value b = Of(*node.parts[1]);
        if (a.IsError())
            return a;
        if (b.IsError())
            return b;
        const QString &op = node.text;
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            // An empty cell compares as 0 with a number and as "" with a text.
            auto settle = [](Value &v, const Value &other) {
                if (v.kind == Value::Kind::Blank)
                    v = other.kind == Value::Kind::Text ? Value::OfText(QString()) : Value::OfNumber(0);
            };
            settle(a, b);
            settle(b, a);
            const int c = compare(a, b);
            if (op == QLatin1String("="))
                return Value::OfBoolean(c == 0);
            if (op == QLatin1String("<>"))
                return Value::OfBoolean(c != 0);
            if (op == QLatin1String("<"))
                return Value::OfBoolean(c < 0);
            if (op == QLatin1String(">"))
                return Value::OfBoolean(c > 0);
            if (op == QLatin1String("<="))
                return Value::OfBoolean(c <= 0);
            return Value::OfBoolean(c >= 0);
        }
        // Arithmetic treats blanks as 0 and texts as errors, so "="a"+1" gives #VALUE!.
        double x = 0, y = 0;
        Value error;
        if (!asNumber(a, x, error) || !asNumber(b, y, error))
            return error;
        if (op == QLatin1String("+"))
            return Value::OfNumber(x + y);
        if (op == QLatin1String("-"))
            return Value::OfNumber(x - y);
        if (op == QLatin1String("*"))
            return Value::OfNumber(x * y);
        // Only "/" reaches this point; dividing by 0 or by a blank cell gives #DIV/0!.
        if (y == 0)
            return Value::OfError(kDivisionError);
        return Value::OfNumber(x / y);
    }

    // Numbers of the cells add up, their texts and empty cells do not; a
    // number given directly adds up; an error anywhere is the result.
    Value sum(const Node &node)
    {
        double total = 0;
        Value error;
        // Once an error is found, every later value is ignored.
        auto addCell = [&](const Value &v) {
            if (error.IsError())
                return;
            if (v.kind == Value::Kind::Number)
                total += v.number;
            else if (v.IsError())
                error = v;
        };
        for (const auto &part : node.parts) {
            // Only direct references and areas pass over texts. Any other argument must be a
            // number, so SUM("a") gives #VALUE! while a text in a referenced cell is skipped.
            if (part->kind == Node::Kind::Reference) {
                addCell(m_cells.ValueAt(part->first.RowFrom(m_row), part->first.ColumnFrom(m_column)));
            } else if (part->kind == Node::Kind::Area) {
                const int r1 = part->first.RowFrom(m_row), r2 = part->last.RowFrom(m_row);
                const int c1 = part->first.ColumnFrom(m_column), c2 = part->last.ColumnFrom(m_column);
                // The corners are put in order before ForEachIn visits the cells, so R[2]C:RC and
                // RC:R[2]C cover the same cells.
                m_cells.ForEachIn(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2), addCell);
            } else {
                double n = 0;
                if (!asNumber(Of(*part), n, error))
                    return error;
                total += n;
            }
            if (error.IsError())
                return error;
        }
        return Value::OfNumber(total);
    }

    // The condition is read as a number. A text condition gives #VALUE!, while a blank or 0 counts
    // as false. Only the chosen branch is evaluated, and a false condition with no third argument
    // gives FALSE.
    Value choice(const Node &node)
    {
        const Value condition = Of(*node.parts[0]);
        double n = 0;
        Value error;
        if (!asNumber(condition, n, error))
            return error;
        if (n != 0)
            return Of(*node.parts[1]);
        if (node.parts.size() > 2)
            return Of(*node.parts[2]);
        return Value::OfBoolean(false);
    }

    int m_row;
    int m_column;
    CellSource &m_cells;
};

} // namespace

Formula::~Formula() = default;

// The text is checked for length before parsing and kept in the Formula so that CheckFits can name
// it in its errors.
std::shared_ptr<const Formula> Formula::ParseR1C1(const QString &text)
{
    if (text.size() > kMaxFormulaLength)
        throw ESheetError(QStringLiteral("Range.FormulaR1C1() >> a formula of %1 characters; a cell holds %2")
                              .arg(text.size())
                              .arg(kMaxFormulaLength));
    std::shared_ptr<Formula> formula(new Formula);
    formula->m_text = text;
    formula->m_root = Parser(formula->m_text).Parse();
    return formula;
}

// Throws ESheetError at the first reference that would fall off the sheet from this cell.
void Formula::CheckFits(int row, int column) const
{
    checkNode(m_text, *m_root, row, column);
}

// The same R1C1 formula gives a different A1 text for each cell, and that text always begins with
// "=".
QString Formula::TextA1(int row, int column) const
{
    QString out = QStringLiteral("=");
    writeA1(*m_root, row, column, out);
    return out;
}

// An infinite or NaN result, such as a product beyond the range of double, becomes #NUM!.
Value Formula::Evaluate(int row, int column, CellSource &cells) const
{
    Value v = Evaluator(row, column, cells).Of(*m_root);
    if (v.kind == Value::Kind::Number && !std::isfinite(v.number))
        return Value::OfError(QStringLiteral("#NUM!"));
    // A formula that shows an empty cell shows 0.
    if (v.kind == Value::Kind::Blank)
        return Value::OfNumber(0);
    return v;
}

// Uses bijective base 26: 1 gives A, 26 gives Z, 27 gives AA and 28 gives AB. Column 0 or below
// gives an empty string.
QString ColumnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Row 4, column 3 gives "C4".
QString CellNameA1(int row, int column)
{
    return ColumnLetters(column) + QString::number(row);
}

} // namespace sheet

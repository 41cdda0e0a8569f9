#include "document/XmlPrecheck.h"

#include "document/XmlParseErrors.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml {
namespace {

const DocumentLimits kConstantLimits;
const DocumentLimits *gLimits = &kConstantLimits;

// Digits grouped by blanks, as every number the program shows.
QString grouped(qint64 value)
{
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

} // namespace

QString BytesText(qint64 count)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const char *word = count == 1                                         ? "bajt"
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? "bajty"
                                                                                   : "bajtów";
    return grouped(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

namespace {

Precheck refuse(Precheck::Problem problem, const QString &message, qint64 limit = 0, qint64 found = 0)
{
    Precheck check;
    check.problem = problem;
    check.message = message;
    check.limit = limit;
    check.found = found;
    return check;
}

// The line and column of a byte as libxml2 counts them: lines by line feeds,
// columns by characters of UTF-8.
QString errorAt(const char *begin, const char *at, const QString &sentence)
{
    int line = 1;
    const char *lineStart = begin;
    for (const char *p = begin; p < at; ++p) {
        if (*p == '\n') {
            ++line;
            lineStart = p + 1;
        }
    }
    int column = 1;
    for (const char *p = lineStart; p < at; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            ++column;
    return XmlErrorAt(line, column, sentence);
}

bool startsWith(const char *p, const char *end, const char *word)
{
    const size_t length = std::strlen(word);
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, word, length) == 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A byte that may stand in a name: ASCII letters, digits, "_", ":", ".", "-",
// and every byte of a character outside ASCII.
bool isNameByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == ':' || u == '.' || u == '-';
}

QString nameAt(const char *p, const char *end)
{
    const char *q = p;
    while (q < end && q - p < 100 && isNameByte(*q))
        ++q;
    return QString::fromUtf8(p, q - p);
}

// The encoding the XML declaration names, or an empty text.
QByteArray declaredEncoding(const char *p, const char *end)
{
    if (!startsWith(p, end, "<?xml") || end - p < 6 || !isBlank(p[5]))
        return QByteArray();
    const char *close = p;
    while (close + 1 < end && !(close[0] == '?' && close[1] == '>'))
        ++close;
    const QByteArray declaration(p, close - p);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    qsizetype i = at + 8;
    while (i < declaration.size() && isBlank(declaration.at(i)))
        ++i;
    if (i >= declaration.size() || declaration.at(i) != '=')
        return QByteArray();
    ++i;
    while (i < declaration.size() && isBlank(declaration.at(i)))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != '"' && declaration.at(i) != '\''))
        return QByteArray();
    const qsizetype close2 = declaration.indexOf(declaration.at(i), i + 1);
    return declaration.mid(i + 1, close2 < 0 ? -1 : close2 - i - 1);
}

bool isUtf8Name(QByteArray name)
{
    name = name.toUpper().replace('-', "").replace('_', "");
    return name == "UTF8" || name == "USASCII" || name == "ASCII";
}

bool isPredefinedEntity(const char *name, qsizetype length)
{
    static const char *const predefined[] = {"amp", "lt", "gt", "quot", "apos"};
    for (const char *p : predefined)
        if (static_cast<qsizetype>(std::strlen(p)) == length && std::memcmp(p, name, length) == 0)
            return true;
    return false;
}

Precheck precheck(const QByteArray &text, bool countToEnd);

} // namespace

const DocumentLimits &documentLimits()
{
    return *gLimits;
}

void SetDocumentLimitsForTests(const DocumentLimits *limits)
{
    gLimits = limits ? limits : &kConstantLimits;
}

Precheck precheckSize(qint64 bytes)
{
    const qint64 limit = documentLimits().bytes;
    if (bytes <= limit)
        return Precheck();
    return refuse(Precheck::TooLarge,
                  QStringLiteral("Dokument XML jest zbyt duży. Program otwiera dokumenty o rozmiarze do %1 MB, a ten "
                                 "ma %2.")
                      .arg(QString::number(limit / (1024 * 1024)), BytesText(bytes)),
                  limit, bytes);
}

Precheck precheckText(const QByteArray &text)
{
    return precheck(text, false);
}

Precheck precheckWrittenText(const QByteArray &text)
{
    return precheck(text, true);
}

namespace {

// The bytes the rules look at; most bytes of a document (the stored values)
// are none of them.
constexpr char kMarks[] = {'<', '=', '&', '"', '\''};

// The first mark from p on, or end. Where the processor compares sixteen
// bytes at once, the text between the marks is passed over so; elsewhere
// with one look-up a byte.
const char *nextMark(const char *p, const char *end)
{
#if defined(__SSE2__)
    __m128i marks[std::size(kMarks)];
    for (size_t i = 0; i < std::size(kMarks); ++i)
        marks[i] = _mm_set1_epi8(kMarks[i]);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i found = _mm_setzero_si128();
        for (const __m128i &mark : marks)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, mark));
        if (const int where = _mm_movemask_epi8(found))
            return p + __builtin_ctz(static_cast<unsigned>(where));
        p += 16;
    }
#endif
    static const auto isMark = [] {
        std::array<bool, 256> table{};
        for (char c : kMarks)
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    while (p < end && !isMark[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

Precheck precheck(const QByteArray &text, bool countToEnd)
{
    const DocumentLimits &limits = documentLimits();
    const Precheck size = precheckSize(text.size());
    if (size.refused())
        return size;

    const char *begin = text.constData();
    const char *end = begin + text.size();
    if (startsWith(begin, end, "\xEF\xBB\xBF"))
        begin += 3;
    const auto unsupported = [](const QString &encoding) {
        return refuse(Precheck::UnsupportedEncoding,
                      QStringLiteral("Nieprawidłowy dokument XML: kodowanie znaków „%1” nie jest obsługiwane. Program "
                                     "czyta dokumenty XML zapisane w kodowaniu UTF-8.")
                          .arg(encoding));
    };
    // The beginnings from which libxml2 guesses an encoding other than
    // UTF-8: a byte-order mark of UTF-16, a zero byte among the first four
    // (UTF-16 or UTF-32 without a mark), "<?" in EBCDIC.
    if (startsWith(begin, end, "\xFE\xFF") || startsWith(begin, end, "\xFF\xFE"))
        return unsupported(QStringLiteral("UTF-16"));
    if (std::memchr(begin, 0, std::min<qsizetype>(end - begin, 4)))
        return refuse(Precheck::UnsupportedEncoding,
                      QStringLiteral("Nieprawidłowy dokument XML: tekst zawiera bajty zerowe, więc nie jest zapisany w "
                                     "kodowaniu UTF-8 (może to być tekst w kodowaniu UTF-16 lub UTF-32 albo plik "
                                     "binarny). Program czyta dokumenty XML zapisane w kodowaniu UTF-8."));
    if (startsWith(begin, end, "\x4C\x6F\xA7\x94"))
        return unsupported(QStringLiteral("EBCDIC"));
    const QByteArray encoding = declaredEncoding(begin, end);
    if (!encoding.isEmpty() && !isUtf8Name(encoding))
        return unsupported(QString::fromUtf8(encoding.left(100)));

    static const char *const declarations[] = {"<!ENTITY", "<!ATTLIST", "<!ELEMENT", "<!NOTATION"};
    const auto tooManyParts = [&](qint64 found) {
        return refuse(Precheck::TooManyParts,
                      QStringLiteral("Nieprawidłowy dokument XML: dokument ma ponad %1 znaczników i atrybutów; żaden "
                                     "dokument programu nie jest tak rozbudowany.")
                          .arg(grouped(limits.tagsAndAttributes)),
                      limits.tagsAndAttributes, found);
    };
    const auto tooManyAttributes = [&](const char *at, qint64 found) {
        return refuse(Precheck::TooManyAttributes,
                      errorAt(begin, at,
                              QStringLiteral("Znacznik <%1> ma więcej niż %2 atrybuty; żaden dokument programu nie ma "
                                             "takiego znacznika.")
                                  .arg(nameAt(at + 1, end))
                                  .arg(limits.attributesPerTag)),
                      limits.attributesPerTag, found);
    };
    const auto tooManyAttributesInAll = [&](qint64 found) {
        return refuse(Precheck::TooManyAttributesInAll,
                      QStringLiteral("Nieprawidłowy dokument XML: dokument ma ponad %1 atrybutów; żaden dokument "
                                     "programu nie jest tak rozbudowany.")
                          .arg(grouped(limits.attributes)),
                      limits.attributes, found);
    };
    qint64 parts = 0;
    qint64 allAttributes = 0;
    int attributes = 0;
    // Counted to the end: the most attributes on one tag and where that tag
    // begins.
    int mostAttributes = 0;
    const char *mostAttributesTag = nullptr;
    char quote = 0;
    const char *tag = begin;
    for (const char *p = begin; p < end; ++p) {
        p = nextMark(p, end);
        if (p == end)
            break;
        if (*p == '"' || *p == '\'') {
            if (!quote)
                quote = *p;
            else if (quote == *p)
                quote = 0;
        } else if (*p == '<') {
            tag = p;
            attributes = 0;
            quote = 0;
            if (++parts > limits.tagsAndAttributes && !countToEnd)
                return tooManyParts(0);
            if (p + 1 < end && p[1] == '!') {
                for (const char *declaration : declarations)
                    if (startsWith(p, end, declaration))
                        return refuse(Precheck::Declarations,
                                      errorAt(begin, p,
                                              QStringLiteral("Dokument zawiera deklarację „%1”. Program nie przyjmuje "
                                                             "dokumentów, które deklarują encje, elementy lub "
                                                             "atrybuty.")
                                                  .arg(QLatin1String(declaration))));
            }
        } else if (*p == '=' && !quote) {
            if (++attributes > mostAttributes) {
                mostAttributes = attributes;
                mostAttributesTag = tag;
            }
            if (attributes > limits.attributesPerTag && !countToEnd)
                return tooManyAttributes(tag, 0);
            if (++parts > limits.tagsAndAttributes && !countToEnd)
                return tooManyParts(0);
            if (++allAttributes > limits.attributes && !countToEnd)
                return tooManyAttributesInAll(0);
        } else if (*p == '&') {
            const char *name = p + 1;
            const char *q = name;
            while (q < end && isNameByte(*q))
                ++q;
            // "&#...;" is a character reference; a name without ";" is the
            // parser's error to tell.
            if (q == name || q >= end || *q != ';' || isPredefinedEntity(name, q - name))
                continue;
            return refuse(Precheck::EntityReference,
                          errorAt(begin, p,
                                  QStringLiteral("Dokument zawiera odwołanie do encji „&%1;”. Program przyjmuje tylko "
                                                 "odwołania do znaków („&#…;”) i encje &amp;, &lt;, &gt;, &quot; "
                                                 "i &apos;.")
                                      .arg(QString::fromUtf8(name, std::min<qsizetype>(q - name, 100)))));
        }
    }
    if (mostAttributes > limits.attributesPerTag)
        return tooManyAttributes(mostAttributesTag, mostAttributes);
    if (parts > limits.tagsAndAttributes)
        return tooManyParts(parts);
    if (allAttributes > limits.attributes)
        return tooManyAttributesInAll(allAttributes);
    return Precheck();
}

} // namespace

} // namespace xml

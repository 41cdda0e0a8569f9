#include "document/XmlPrecheck.h"

#include "document/XmlParseErrors.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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
constexpr char kMarks[] = {'<', '>', '=', '&', '"', '\''};

constexpr std::array<bool, 256> kIsMark = [] {
    std::array<bool, 256> table{};
    for (char c : kMarks)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Each mark repeated over 32 bytes, for the comparisons of many bytes at
// once.
struct alignas(32) MarkRows
{
    char row[std::size(kMarks)][32];
};
constexpr MarkRows kMarkRows = [] {
    MarkRows rows{};
    for (size_t i = 0; i < std::size(kMarks); ++i)
        for (char &c : rows.row[i])
            c = kMarks[i];
    return rows;
}();

#if defined(__x86_64__) && defined(__GNUC__)
// Thirty-two bytes at once, where the processor can: up to the first mark,
// or to where fewer than 32 bytes are left.
__attribute__((target("avx2"))) const char *nextMarkIn32s(const char *p, const char *end)
{
    while (end - p >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        __m256i found = _mm256_setzero_si256();
        for (const auto &row : kMarkRows.row)
            found = _mm256_or_si256(found, _mm256_cmpeq_epi8(bytes, _mm256_load_si256(reinterpret_cast<const __m256i *>(row))));
        if (const unsigned where = static_cast<unsigned>(_mm256_movemask_epi8(found)))
            return p + __builtin_ctz(where);
        p += 32;
    }
    return p;
}

const bool kCompares32 = [] {
    __builtin_cpu_init(); // before main, the checks need it
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The first mark from p on, or end. Between the marks of a tag there are a
// few bytes, looked at one by one, then sixteen at once; a longer text
// between marks (a value) is passed over 32 bytes at once where the
// processor compares so many, else sixteen, else with one look-up a byte.
const char *nextMark(const char *p, const char *end)
{
    for (const char *near = std::min(p + 4, end); p < near; ++p)
        if (kIsMark[static_cast<unsigned char>(*p)])
            return p;
#if defined(__SSE2__)
    const auto in16 = [](const char *at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        __m128i found = _mm_setzero_si128();
        for (const auto &row : kMarkRows.row)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i *>(row))));
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    };
    if (end - p >= 16) {
        if (const unsigned where = in16(p))
            return p + __builtin_ctz(where);
        p += 16;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (kCompares32) {
        p = nextMarkIn32s(p, end);
        if (end - p >= 32)
            return p;
    }
#endif
    while (end - p >= 16) {
        if (const unsigned where = in16(p))
            return p + __builtin_ctz(where);
        p += 16;
    }
#endif
    while (p < end && !kIsMark[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// The names of the program's own documents (the template's, and those its
// tables, check boxes and schedules add to an application; the
// configuration's and the task list's) and the target of the XML
// declaration: no limit counts them, so that whatever the program adds to
// a file it opened, the file it saves opens again.
constexpr const char *kProgramNames[] = {
    "wniosek", "template", "attachment", "container", "div", "span", "input", "textarea", "item", "table",
    "tr", "td", "th", "subjob", "id", "class", "crc", "value", "value_encoding", "encoding", "checked", "rows",
    "border", "width", "ColCount", "RowCount", "FixedCols", "FixedRows", "colspan", "rowspan", "style", "m1",
    "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12", "m13", "m14", "m15",
    "configuration", "group", "name", "description", "csv", "readonly", "zadania", "zadanie", "podzadanie",
    "nazwa", "opis", "xml",
};

quint64 hashOf(const char *p, size_t n)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        quint64 chunk;
        std::memcpy(&chunk, p, 8);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    quint64 chunk = 0;
    for (size_t i = 0; i < n; ++i)
        chunk |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ chunk) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// Compared here: the names are short, a call costs more than they.
bool sameBytes(const char *a, const char *b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A set of byte strings that lie in the text looked at (or in static
// storage), which outlives the set: open addressing, doubled when half full.
class ByteStrings
{
public:
    // Adds the string; true when it was not there yet.
    bool insert(const char *p, size_t n)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        const quint64 hash = hashOf(p, n);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (!slot.text) {
                slot = {p, n, hash};
                ++m_count;
                return true;
            }
            if (slot.hash == hash && slot.length == n && sameBytes(slot.text, p, n))
                return false;
        }
    }

private:
    struct Slot
    {
        const char *text = nullptr;
        size_t length = 0;
        quint64 hash = 0;
    };

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (!slot.text)
                continue;
            size_t i = size_t(slot.hash) & mask;
            while (m_slots[i].text)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

bool isNameStartByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
}

// libxml2 keeps in its dictionary, beside the names, every text it begins a
// text node with that is three bytes or shorter and ends at a tag or quote,
// and every text of blanks alone shorter than 60 bytes that ends at a tag:
// each different one takes a place there as a name does. Counted up to
// this many different ones.
constexpr int kManyShortTexts = 4096;

bool isShortText(const char *p, const char *end)
{
    const qsizetype length = end - p;
    if (length <= 3)
        return true;
    if (length >= 60 + 60) // line breaks of two bytes each count once
        return false;
    for (; p < end; ++p)
        if (!isBlank(*p))
            return false;
    return true;
}

// Just past where what next stands from from on; end when it stands
// nowhere.
const char *pastNext(const char *from, const char *end, const char *what)
{
    const size_t length = std::strlen(what);
    if (from >= end)
        return end;
    const void *at = memmem(from, size_t(end - from), what, length);
    return at ? static_cast<const char *>(at) + length : end;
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
    Precheck counts;
    const auto withCounts = [&counts](Precheck check) {
        check.tagsAndAttributes = counts.tagsAndAttributes;
        check.attributes = counts.attributes;
        check.mostAttributesOnTag = counts.mostAttributesOnTag;
        check.foreignNames = counts.foreignNames;
        check.deepest = counts.deepest;
        check.manyShortTexts = counts.manyShortTexts;
        return check;
    };
    const auto tooManyParts = [&](qint64 found) {
        return withCounts(
            refuse(Precheck::TooManyParts,
                   QStringLiteral("Nieprawidłowy dokument XML: dokument ma ponad %1 znaczników i atrybutów; żaden "
                                  "dokument programu nie jest tak rozbudowany.")
                       .arg(grouped(limits.tagsAndAttributes)),
                   limits.tagsAndAttributes, found));
    };
    const auto tooManyAttributes = [&](const char *at, qint64 found) {
        return withCounts(
            refuse(Precheck::TooManyAttributes,
                   errorAt(begin, at,
                           QStringLiteral("Znacznik <%1> ma więcej niż %2 atrybuty; żaden dokument programu nie ma "
                                          "takiego znacznika.")
                               .arg(nameAt(at + 1, end))
                               .arg(limits.attributesPerTag)),
                   limits.attributesPerTag, found));
    };
    const auto tooManyAttributesInAll = [&](qint64 found) {
        return withCounts(
            refuse(Precheck::TooManyAttributesInAll,
                   QStringLiteral("Nieprawidłowy dokument XML: dokument ma ponad %1 atrybutów; żaden dokument "
                                  "programu nie jest tak rozbudowany.")
                       .arg(grouped(limits.attributes)),
                   limits.attributes, found));
    };

    // The names: the program's own first, which no limit counts.
    ByteStrings names;
    for (const char *name : kProgramNames)
        names.insert(name, std::strlen(name));
    ByteStrings shortTexts;
    int shortTextCount = 0;
    // The refusal of a name longer than any the program writes.
    const auto nameTooLong = [&](const char *name) {
        return errorAt(begin, name,
                       QStringLiteral("Nazwa „%1…” ma ponad %2; żaden dokument programu nie ma tak długich nazw.")
                           .arg(nameAt(name, end), BytesText(limits.nameBytes)));
    };
    // The names last counted, found again by their length and first and
    // last bytes: a document uses a few names over and over.
    struct Recent
    {
        const char *name = nullptr;
        size_t length = 0;
    };
    std::array<Recent, 64> recent{};
    const auto recentSlot = [&recent](const char *name, size_t length) -> Recent & {
        const auto first = static_cast<unsigned char>(name[0]);
        const auto last = static_cast<unsigned char>(name[length - 1]);
        return recent[(length * 7 + first * 3 + last) % recent.size()];
    };
    Precheck refusal;
    // Counts a name the parser keeps; false, with the refusal set, when it
    // is too long or one too many.
    const auto countNewName = [&](const char *name, const char *nameEnd) {
        const size_t length = size_t(nameEnd - name);
        if (qint64(length) > limits.nameBytes) {
            refusal = withCounts(refuse(Precheck::NameTooLong, nameTooLong(name)));
            return false;
        }
        if (names.insert(name, length) && ++counts.foreignNames > limits.foreignNames) {
            refusal = withCounts(refuse(
                Precheck::TooManyNames,
                errorAt(begin, name,
                        QStringLiteral("Dokument ma ponad %1 różnych nazw znaczników i atrybutów, których program "
                                       "nie używa (tu: „%2”); żaden dokument programu nie ma takich nazw.")
                            .arg(grouped(limits.foreignNames), nameAt(name, end)))));
            return false;
        }
        recentSlot(name, length) = {name, length};
        return true;
    };
    const auto countName = [&](const char *name, const char *nameEnd) {
        const size_t length = size_t(nameEnd - name);
        if (length == 0)
            return true;
        const Recent &seen = recentSlot(name, length);
        return (seen.length == length && sameBytes(name, seen.name, length)) || countNewName(name, nameEnd);
    };
    const auto countShortText = [&](const char *from, const char *to) {
        if (shortTextCount <= kManyShortTexts && isShortText(from, to) && shortTexts.insert(from, size_t(to - from))
            && ++shortTextCount > kManyShortTexts)
            counts.manyShortTexts = true;
    };

    // Where the parser stands: in content (or before and after the
    // document element), in a start tag, in an end tag, or in a document
    // type.
    enum class In { Content, StartTag, EndTag, DocumentType };
    In in = In::Content;
    int depth = 0;
    int attributes = 0;
    const char *mostAttributesTag = nullptr;
    char quote = 0;
    const char *quoteAt = nullptr;
    const char *tag = begin;
    // The text of the current element's content since the last markup.
    const char *textStart = nullptr;
    // A namespace's name, the value of the attribute being read.
    bool namespaceValue = false;
    // The end of a comment, CDATA section or processing instruction, inside
    // which only the rules on single bytes apply.
    const char *opaqueEnd = begin;
    for (const char *p = begin; p < end; ++p) {
        p = nextMark(p, end);
        if (p == end)
            break;
        const bool opaque = p < opaqueEnd;
        if (*p == '<') {
            if (++counts.tagsAndAttributes > limits.tagsAndAttributes && !countToEnd)
                return tooManyParts(0);
            const char next = p + 1 < end ? p[1] : 0;
            if (next == '!') {
                for (const char *declaration : declarations)
                    if (startsWith(p, end, declaration))
                        return withCounts(refuse(
                            Precheck::Declarations,
                            errorAt(begin, p,
                                    QStringLiteral("Dokument zawiera deklarację „%1”. Program nie przyjmuje "
                                                   "dokumentów, które deklarują encje, elementy lub atrybuty.")
                                        .arg(QLatin1String(declaration)))));
            }
            // A literal of a document type may hold any "<".
            if (opaque || (in == In::DocumentType && quote))
                continue;
            if (in == In::Content && textStart && textStart < p && next != '!')
                countShortText(textStart, p);
            textStart = nullptr;
            quote = 0;
            if (in == In::DocumentType && next != '!' && next != '?')
                continue; // the parser's error
            if (isNameStartByte(next)) {
                in = In::StartTag;
                tag = p;
                attributes = 0;
                const char *nameEnd = p + 1;
                while (nameEnd < end && isNameByte(*nameEnd))
                    ++nameEnd;
                if (!countName(p + 1, nameEnd))
                    return refusal;
                if (++depth > limits.depth)
                    return withCounts(refuse(
                        Precheck::TooDeep,
                        errorAt(begin, p,
                                QStringLiteral("Znacznik <%1> jest zagnieżdżony głębiej niż na %2 poziomach; żaden "
                                               "dokument programu nie ma tak głęboko zagnieżdżonych znaczników.")
                                    .arg(nameAt(p + 1, end))
                                    .arg(limits.depth))));
                counts.deepest = std::max(counts.deepest, depth);
                // A tag without attributes ends right after its name.
                if (nameEnd + 1 < end && nameEnd[0] == '/' && nameEnd[1] == '>') {
                    --depth;
                    p = nameEnd + 1;
                } else if (nameEnd < end && nameEnd[0] == '>') {
                    p = nameEnd;
                } else {
                    p = nameEnd - 1;
                    continue;
                }
                in = In::Content;
                if (depth > 0)
                    textStart = p + 1;
                continue;
            }
            if (next == '/') {
                in = In::EndTag;
                depth = std::max(depth - 1, 0);
                // Its name is the start tag's, or the parser's error; a
                // long one is told as in the start tag.
                const char *name = p + 2;
                const char *nameEnd = name;
                while (nameEnd < end && nameEnd - name <= limits.nameBytes && isNameByte(*nameEnd))
                    ++nameEnd;
                if (nameEnd - name > limits.nameBytes)
                    return withCounts(refuse(Precheck::NameTooLong, nameTooLong(name)));
                if (nameEnd < end && *nameEnd == '>') {
                    p = nameEnd;
                    in = In::Content;
                    if (depth > 0)
                        textStart = p + 1;
                    continue;
                }
                p = nameEnd - 1;
                continue;
            }
            const char *close = nullptr;
            if (next == '?') {
                const char *name = p + 2;
                const char *nameEnd = name;
                while (nameEnd < end && isNameByte(*nameEnd))
                    ++nameEnd;
                if (nameEnd > name)
                    if (!countName(name, nameEnd))
                        return refusal;
                close = pastNext(p + 2, end, "?>");
            } else if (startsWith(p, end, "<!--")) {
                close = pastNext(p + 4, end, "-->");
            } else if (startsWith(p, end, "<![CDATA[")) {
                close = pastNext(p + 9, end, "]]>");
            } else if (in != In::DocumentType && startsWith(p, end, "<!DOCTYPE")) {
                in = In::DocumentType;
                continue;
            }
            if (close) {
                // Unclosed, it runs to the end of the text, where the
                // parser fails.
                opaqueEnd = close;
                textStart = depth > 0 ? opaqueEnd : nullptr;
                continue;
            }
            if (in != In::DocumentType)
                in = In::Content; // the parser's error
        } else if (*p == '&') {
            const char *name = p + 1;
            const char *q = name;
            while (q < end && isNameByte(*q))
                ++q;
            // "&#...;" is a character reference; a name without ";" is the
            // parser's error to tell.
            if (q == name || q >= end || *q != ';' || isPredefinedEntity(name, q - name))
                continue;
            return withCounts(refuse(
                Precheck::EntityReference,
                errorAt(begin, p,
                        QStringLiteral("Dokument zawiera odwołanie do encji „&%1;”. Program przyjmuje tylko "
                                       "odwołania do znaków („&#…;”) i encje &amp;, &lt;, &gt;, &quot; i &apos;.")
                            .arg(QString::fromUtf8(name, std::min<qsizetype>(q - name, 100))))));
        } else if (opaque) {
            continue;
        } else if (*p == '"' || *p == '\'') {
            // Quotes mean something in tags only.
            if (in != In::StartTag && in != In::DocumentType)
                continue;
            if (!quote) {
                quote = *p;
                quoteAt = p;
            } else if (quote == *p) {
                quote = 0;
                if (in != In::StartTag)
                    continue;
                if (namespaceValue) {
                    namespaceValue = false;
                    if (!countName(quoteAt + 1, p))
                        return refusal;
                }
                if (p - quoteAt <= 4)
                    countShortText(quoteAt + 1, p);
            }
        } else if (quote) {
            continue;
        } else if (*p == '>') {
            if (in == In::Content)
                continue;
            if (in == In::StartTag && p[-1] == '/')
                --depth;
            if (in != In::DocumentType && depth > 0)
                textStart = p + 1;
            in = In::Content;
        } else if (*p == '=' && in == In::StartTag) {
            if (++attributes > counts.mostAttributesOnTag) {
                counts.mostAttributesOnTag = attributes;
                mostAttributesTag = tag;
            }
            if (attributes > limits.attributesPerTag && !countToEnd)
                return tooManyAttributes(tag, 0);
            if (++counts.tagsAndAttributes > limits.tagsAndAttributes && !countToEnd)
                return tooManyParts(0);
            if (++counts.attributes > limits.attributes && !countToEnd)
                return tooManyAttributesInAll(0);
            // The attribute's name stands before the "=", blanks apart.
            const char *nameEnd = p;
            while (nameEnd > tag && isBlank(nameEnd[-1]))
                --nameEnd;
            const char *name = nameEnd;
            while (name > tag + 1 && isNameByte(name[-1]))
                --name;
            if (name < nameEnd) {
                if (!countName(name, nameEnd))
                    return refusal;
                const QByteArrayView attribute(name, nameEnd - name);
                namespaceValue = attribute == "xmlns" || attribute.startsWith("xmlns:");
            }
        }
    }
    if (counts.mostAttributesOnTag > limits.attributesPerTag)
        return tooManyAttributes(mostAttributesTag, counts.mostAttributesOnTag);
    if (counts.tagsAndAttributes > limits.tagsAndAttributes)
        return tooManyParts(counts.tagsAndAttributes);
    if (counts.attributes > limits.attributes)
        return tooManyAttributesInAll(counts.attributes);
    return withCounts(Precheck());
}

} // namespace

} // namespace xml

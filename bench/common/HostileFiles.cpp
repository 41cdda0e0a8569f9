#include "bench/common/HostileFiles.h"

#include "document/Errors.h"
#include "document/XmlPrecheck.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const QByteArray kBody = "<wniosek>\n  <input id=\"crc\" value=\"0093BD64\"/>\n  <input id=\"printout_crc\" value=\"\"/>\n";

class Writer
{
public:
    explicit Writer(const QString &fileName) : m_file(fileName)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("HostileFiles >> cannot write \"%1\"").arg(fileName));
    }
    ~Writer() { flush(); }

    void add(const QByteArray &bytes)
    {
        m_buffer += bytes;
        m_written += bytes.size();
        if (m_buffer.size() >= 1024 * 1024)
            flush();
    }
    qint64 written() const { return m_written; }

private:
    void flush()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
};

} // namespace

void WriteEntityBomb(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + "<!DOCTYPE wniosek [\n<!ENTITY big \"" + QByteArray(100 * 1024, 'x') + "\">\n]>\n" + kBody);
    for (int i = 0; i < 4000; ++i)
        out.add("  <input crc=\"text\" value=\"&big;\"/>\n");
    out.add("</wniosek>\n");
}

void WriteManyAttributes(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + kBody + "  <span");
    for (int i = 0; i < 40000; ++i)
        out.add(" a" + QByteArray::number(i) + "=\"\"");
    out.add("/>\n</wniosek>\n");
}

void WriteLargestAllowed(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + kBody);
    const QByteArray close = "</wniosek>\n";
    const QByteArray tags = QByteArray("<a/>").repeated(1024);
    while (out.written() + tags.size() + close.size() <= xml::kMaxDocumentBytes)
        out.add(tags);
    out.add(close);
    out.add(QByteArray(xml::kMaxDocumentBytes - out.written(), '\n'));
}

void WriteHeaviestAccepted(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + "<wniosek>\n");
    // Nine tags and attributes each.
    const QByteArray tag = "<a b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\"/>";
    for (int i = 0; i < (xml::kMaxTagsAndAttributes - 1000) / 9; ++i)
        out.add(tag);
    // libxml2 takes no text node over 10 MB.
    const QByteArray close = "</wniosek>\n";
    const QByteArray piece(1000 * 1000, 'x');
    while (out.written() + close.size() + 8 < xml::kMaxDocumentBytes) {
        out.add("<t>");
        for (int i = 0; i < 9 && out.written() + piece.size() + 4 + close.size() <= xml::kMaxDocumentBytes; ++i)
            out.add(piece);
        out.add("</t>");
        if (out.written() + piece.size() + 7 + close.size() > xml::kMaxDocumentBytes)
            break;
    }
    out.add(close);
}

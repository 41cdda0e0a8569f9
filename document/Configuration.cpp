/*
 * Holds the program's settings as items keyed by id, read from the built-in XML resource into one
 * global configuration the first time GetConfiguration or ConfigItem is called. Each <item>
 * element becomes a TConfigurationItem with its texts, read-only flag and dotted group path. The
 * typed accessors parse Value on each call and fall back to zero, false or an invalid date. A
 * lookup of an unknown key adds an empty item rather than failing, and FreeConfiguration or
 * SetConfiguration destroy the global object together with every item it held.
 */
#include "document/Configuration.h"

#include "document/Formats.h"
#include "document/LineBreaks.h"
#include "document/UserMessages.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QFile>

namespace {

const QString kConfigResource = QStringLiteral(":/config.xml");

QString firstDescendantText(const xml::Node &element, const QString &tag)
{
    // Searches by tag name below the element and takes the first match, its text passed through
    // ToCrLf; the result is empty when there is no match.
    TXmlterator it(element, imTagName, QString(), tag);
    return it.Eof() ? QString() : ToCrLf(it.Current().text());
}

std::unique_ptr<TConfiguration> g_configuration;

} // namespace

TConfigurationItem::TConfigurationItem(const xml::Node &itemElement)
{
    if (!itemElement.hasAttribute(sr::Id))
        throw EConfigurationError(QStringLiteral("TConfigurationItem.Create() >> passed node have no ID!"));
    Id = itemElement.attribute(sr::Id);
    // The comparison ignores case, so "TRUE" makes the item read-only, while any other value, such
    // as "yes", leaves it writable.
    ReadOnly = itemElement.hasAttribute(QStringLiteral("readonly"))
        && itemElement.attribute(QStringLiteral("readonly")).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    Name = firstDescendantText(itemElement, QStringLiteral("name"));
    Value = firstDescendantText(itemElement, QStringLiteral("value"));
    Description = firstDescendantText(itemElement, QStringLiteral("description"));

    const QString group = QStringLiteral("group");
    xml::Node parent = itemElement.parent();
    if (parent.isElement() && parent.name().compare(group, Qt::CaseInsensitive) == 0) {
        if (!parent.hasAttribute(sr::Id))
            throw EConfigurationError(
                QStringLiteral("TConfigurationItem.Create() >> passed node parent group have no ID!"));
        Group = parent.attribute(sr::Id);
        // Each further ancestor group with an id is appended after, so an item in group b inside
        // group a gets "b.a". Ancestor groups without an id are skipped; only the direct parent
        // must have one.
        for (xml::Node a = parent.parent(); a.isElement(); a = a.parent()) {
            if (a.name().compare(group, Qt::CaseInsensitive) == 0 && a.hasAttribute(sr::Id))
                Group = QStringLiteral("%1.%2").arg(Group, a.attribute(sr::Id));
        }
    }
}

std::unique_ptr<TConfigurationItem> TConfigurationItem::CreateEmpty(const QString &id)
{
    std::unique_ptr<TConfigurationItem> item(new TConfigurationItem);
    item->Id = id;
    return item;
}

int TConfigurationItem::AsInteger() const
{
    int v = 0;
    // Text that does not parse yields 0, the same as the text "0".
    return TryStrToInt(Value, v) ? v : 0;
}

bool TConfigurationItem::IsFloat() const
{
    double v = 0;
    return TryStrToFloat(Value, v);
}

double TConfigurationItem::AsFloat() const
{
    double v = 0;
    return TryStrToFloat(Value, v) ? v : 0.0;
}

bool TConfigurationItem::AsBoolean() const
{
    // A number counts when it is not zero; otherwise the boolean words
    // registered when the configuration was read ("Tak"/"True", "Nie"/"False").
    bool value = false;
    return TryStrToBool(Value, value) && value;
}

bool TConfigurationItem::IsDate() const
{
    QDate d;
    return TryStrToDate(Value, d);
}

QDate TConfigurationItem::AsDate() const
{
    QDate d;
    return TryStrToDate(Value, d) ? d : QDate();
}

TConfiguration::TConfiguration(const QByteArray &xmlText)
{
    AddBoolStr(QStringLiteral("Tak"), QStringLiteral("Nie"));
    AddBoolStr(QStringLiteral("True"), QStringLiteral("False"));

    const xml::Document doc = xml::Document::parse(xmlText);
    for (TXmlterator it(doc.documentElement(), imTagName, QString(), QStringLiteral("item")); !it.Eof(); it.Next()) {
        try {
            auto item = std::make_unique<TConfigurationItem>(it.Current());
            const QString id = item->Id;
            // try_emplace keeps the first item of a repeated id and drops later ones without any
            // message.
            m_items.try_emplace(id, std::move(item));
        } catch (const EConfigurationError &e) {
            // Only malformed items are reported and skipped; a parse failure of the whole document
            // escapes the constructor.
            userMessages().showError(e.message());
        }
    }
}

TConfigurationItem &TConfiguration::GetItem(const QString &key)
{
    auto it = m_items.find(key);
    // The placeholder stays, so after asking for an absent key Exists returns true and Count is
    // one higher.
    if (it == m_items.end())
        it = m_items.emplace(key, TConfigurationItem::CreateEmpty(key)).first;
    return *it->second;
}

bool TConfiguration::Exists(const QString &key) const
{
    return m_items.count(key) != 0;
}

void TConfiguration::Clear()
{
    m_items.clear();
}

TConfiguration &GetConfiguration()
{
    if (!g_configuration) {
        QFile file(kConfigResource);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("TConfiguration.Create() >> resource \"Config\" not found!"));
        // Assigned only after the read succeeded, so a failed open leaves the pointer null.
        g_configuration = std::make_unique<TConfiguration>(file.readAll());
    }
    return *g_configuration;
}

TConfigurationItem &ConfigItem(const QString &key)
{
    return GetConfiguration().GetItem(key);
}

void FreeConfiguration()
{
    // References returned earlier by GetItem or ConfigItem dangle once this runs.
    g_configuration.reset();
}

void SetConfiguration(std::unique_ptr<TConfiguration> configuration)
{
    // The previous configuration is destroyed here, and with it any item references taken from it.
    g_configuration = std::move(configuration);
}

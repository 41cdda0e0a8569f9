#pragma once

#include "document/Errors.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <map>
#include <memory>

namespace xml {
class Node;
}

// A malformed item of the configuration.
class EConfigurationError : public Exception
{
public:
    using Exception::Exception;
};

// One read-only setting of the competition.
class TConfigurationItem
{
public:
    // From an <item> element; throws EConfigurationError when the item or its
    // parent group has no id.
    explicit TConfigurationItem(const xml::Node &itemElement);
    // An empty item for a key that the configuration lacks.
    static std::unique_ptr<TConfigurationItem> CreateEmpty(const QString &id);

    QString Id;
    QString Name;
    QString Value;
    QString Description;
    bool ReadOnly = false;
    QString Group; // ids of the enclosing groups, innermost first, joined by "."

    int AsInteger() const;
    bool IsFloat() const;
    double AsFloat() const;
    bool AsBoolean() const;
    bool IsDate() const;
    QDate AsDate() const; // invalid when IsDate() is false

private:
    TConfigurationItem() = default;
};

class TConfiguration
{
public:
    // Reads the configuration from XML text. Items without id (or in a group
    // without id) are reported to the user once each and skipped; a malformed
    // document throws.
    explicit TConfiguration(const QByteArray &xmlText);

    // Never fails: a key the configuration lacks gets an empty item, which
    // stays in the list afterwards.
    TConfigurationItem &GetItem(const QString &key);
    bool Exists(const QString &key) const;
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    // Keys compare case-sensitively: "UseAZ4" and "useaz4" are different.
    std::map<QString, std::unique_ptr<TConfigurationItem>> m_items;
};

// The program's configuration, read from its built-in resource at the first
// call. When the resource cannot be read the call throws, and the next call
// tries again.
TConfiguration &GetConfiguration();
TConfigurationItem &ConfigItem(const QString &key);

// Frees the configuration (at the program's end; tests use it to start anew).
void FreeConfiguration();
// Puts another configuration in place of the built-in one (tests run the
// document with other switches this way).
void SetConfiguration(std::unique_ptr<TConfiguration> configuration);

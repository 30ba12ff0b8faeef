#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

// The custom metadata of a stored object: text keys and text values, kept in
// the order they were given or received (the order goes over the wire).
class StorageCustomMetadata {
public:
    using Entry = std::pair<QString, QString>;

    StorageCustomMetadata() = default;
    StorageCustomMetadata(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place, else appends.
    void insert(const QString &key, const QString &value);
    bool contains(const QString &key) const;
    QString value(const QString &key, const QString &fallback = QString()) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry> &entries() const { return m_entries; }

    bool operator==(const StorageCustomMetadata &other) const = default;

    nlohmann::ordered_json toJson() const;
    // Reads a JSON object; values that are not text keep their JSON text.
    static StorageCustomMetadata fromJson(const nlohmann::ordered_json &json);

private:
    QList<Entry> m_entries;
};

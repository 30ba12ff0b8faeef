/*
 * Keeps custom metadata as an ordered list of key and value pairs, searched linearly, and converts
 * it to and from a JSON object. insert is the only way entries are added, so keys stay unique and
 * keep the position they were first given.
 */
#include "platform/firebase/storage_custom_metadata.h"

StorageCustomMetadata::StorageCustomMetadata(std::initializer_list<Entry> entries)
{
    // A repeated key keeps its first position and its last value: {a,1},{b,2},{a,3} gives a=3 then
    // b=2.
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

void StorageCustomMetadata::insert(const QString &key, const QString &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append(Entry(key, value));
}

bool StorageCustomMetadata::contains(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

QString StorageCustomMetadata::value(const QString &key, const QString &fallback) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return fallback;
}

nlohmann::ordered_json StorageCustomMetadata::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Entry &entry : m_entries)
        json[entry.first.toStdString()] = entry.second.toStdString();
    return json;
}

StorageCustomMetadata StorageCustomMetadata::fromJson(const nlohmann::ordered_json &json)
{
    StorageCustomMetadata metadata;
    if (!json.is_object())
        return metadata;
    for (const auto &[key, value] : json.items()) {
        // A null value is dropped, a number 5 becomes the text "5", and an object or array keeps
        // its compact JSON text.
        if (value.is_null())
            continue;
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        metadata.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return metadata;
}

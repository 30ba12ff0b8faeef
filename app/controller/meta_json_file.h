#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

// A folder's ".meta.json" on the device: one JSON object, written compactly
// and atomically (a temporary file renamed into place). Blocking; run it on
// a worker.
class MetaJsonFile {
public:
    using Entries = std::vector<std::pair<QString, QString>>;

    // The ".meta.json" in `directory`.
    explicit MetaJsonFile(const QString &directory);

    const QString &filePath() const { return m_filePath; }

    // The object in the file; an empty object when the file is missing,
    // unreadable or holds anything but an object.
    nlohmann::ordered_json read() const;
    // Sets `entries`, in order, on the object read, keeping its other keys.
    void merge(const Entries &entries) const;
    // Replaces the file by an object of exactly `entries`, in order.
    void replace(const Entries &entries) const;

private:
    void write(const nlohmann::ordered_json &object) const;

    QString m_filePath;
};

#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A folder entry of a listing.
struct StorageFolder {
    QString name; // last segment of the storage path
    QString path; // storage path

    // {"name": name, "path": path}
    nlohmann::ordered_json toJson() const;

    bool operator==(const StorageFolder &other) const = default;
};

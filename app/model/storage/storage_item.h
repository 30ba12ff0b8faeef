#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A file entry of a listing.
struct StorageItem {
    QString name; // last segment of the storage path
    QString path; // storage path
    std::optional<QDateTime> updated{}; // absent when it could not be read
    std::optional<qint64> size{};       // bytes; absent when it could not be read

    bool operator==(const StorageItem &other) const = default;
};

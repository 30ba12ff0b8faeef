#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The outcome of one Wi-Fi sync.
struct SyncResult {
    bool success = false;
    int totalFiles = 0;
    int downloadedFiles = 0;
    int failedFiles = 0;
    qint64 totalBytes = 0;          // the "size" values of the downloaded files
    std::optional<QString> error;   // what stopped the sync, if anything did
    QStringList failedPaths;        // remote paths, in the order they failed

    // "Downloaded <d> of <t> files (<MB> MB)", the megabytes to one decimal,
    // halves up.
    QString summary() const;
};

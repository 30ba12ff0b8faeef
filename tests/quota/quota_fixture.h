#pragma once

#include "support/drive_services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

// Every entry under a local folder by relative path: a file's bytes, or
// "<dir>" for a directory and "<link>" for a link.
using LocalTree = std::map<QString, QByteArray>;

// The drive services for doctor 42 with a scratch folder and what the quota
// and tree copy tests inspect.
class QuotaFixture : public DriveServices {
public:
    // A file of `size` bytes that takes no room on disk.
    static void writeSparseFile(const QString &path, qint64 size);
    static LocalTree localTree(const QString &directory);

    // The objects whose metadata the fake was asked for, in arrival order.
    QStringList metadataRequests() const;

    QTemporaryDir scratch; // targets, sync folders, files outside the trees
};

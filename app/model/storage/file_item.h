#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// A row of the local files page.
struct FileItem {
    QString path; // absolute
    QString name; // last segment of the path
    bool isDirectory = false;
    qint64 size = 0;
    QDateTime modified;
    std::optional<QByteArray> thumbnail{}; // JPEG, set by the thumbnail walk

    // The text after the last "." in lower case; empty without a ".".
    QString extension() const;
    bool isImage() const;
    bool isArchive() const;
    bool isSpreadsheet() const;
    bool isDocument() const;
    bool isAudio() const;
    bool isVideo() const;
    bool isPdf() const;
    // "--" for a directory, else B, KB (1 decimal), MB or GB (2 decimals).
    QString formattedSize() const;
    // The age of `modified`, then its date as dd/MM/yyyy.
    QString formattedDate(const QDateTime &now = QDateTime::currentDateTime()) const;
};

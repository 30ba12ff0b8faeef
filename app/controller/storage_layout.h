#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// How documents are laid out in storage: record folder names, markers, index
// keys, time texts and the join of local paths. Pure rules, no storage.
class StorageLayout {
public:
    static constexpr const char *markerName = ".keep";
    static constexpr const char *metaFileName = ".meta.json";

    // Refuses the names of the folder's own data (marker, metadata file) for
    // a document, which would replace that data.
    static void checkDocumentName(const QString &name);

    // Every folder holds a ".keep" marker; its content and type tell the level.
    enum class MarkerKind { doctorRoot, recordFolder, subFolder };
    struct Marker {
        QByteArray bytes;     // doctor root and record folder: none; sub-folder: one 0 byte
        QString contentType;  // sub-folder: "text/plain"; others: none
    };
    static Marker marker(MarkerKind kind);

    // The record's name trimmed, every "/" and "\" replaced by "_".
    static QString recordFolderName(const QString &name);
    // "<doctorId>/<recordFolderName(name)>".
    static QString recordFolderPath(const QString &doctorId, const QString &name);
    // The folder the rule above gives for the part of a record folder path
    // after the doctor id read as a record name, so "42/ A/B " and "42/A_B"
    // agree. For comparing a stored folder id with a typed name; a stored
    // record's documents stay in the folder its id names as stored.
    static QString recordFolderPathOf(const QString &path);
    // "<path>/.keep".
    static QString markerPath(const QString &folderPath);

    // The index key of a storage path: "/", "\", ".", "#", "$", "[" and "]"
    // become "_".
    static QString _safeKey(const QString &path);
    // The node of a folder's index record: "folders/<_safeKey(path)>".
    static QString folderIndexNode(const QString &folderPath);

    // Local time without zone, "yyyy-MM-ddTHH:mm:ss.zzz", followed by three
    // more digits when `microseconds` (0–999, below the millisecond) is not 0.
    static QString isoTime(const QDateTime &time, int microseconds = 0);
    // The local time now, with microseconds.
    static QString isoTimeNow();

    // Joins local path parts with one "/": a part ending in "/" gets no
    // second one, an empty part is skipped, a part beginning with "/"
    // discards everything before it.
    static QString joinLocal(const QStringList &parts);
};

/*
 * Maps a file entry to a kind by testing for a folder first and then the FileItem checks in a
 * fixed order, so the first match wins when an item fits more than one check. Two switches that
 * list every kind then give each kind an icon colour and a symbol name.
 */
#include "view/local/local_entry_kind.h"

#include "model/storage/file_item.h"

LocalEntryKind localEntryKind(const FileItem &item)
{
    if (item.isDirectory)
        return LocalEntryKind::folder;
    if (item.isPdf())
        return LocalEntryKind::pdf;
    if (item.isImage())
        return LocalEntryKind::image;
    if (item.isVideo())
        return LocalEntryKind::video;
    if (item.isAudio())
        return LocalEntryKind::audio;
    if (item.isDocument())
        return LocalEntryKind::document;
    if (item.isSpreadsheet())
        return LocalEntryKind::spreadsheet;
    if (item.isArchive())
        return LocalEntryKind::archive;
    return LocalEntryKind::other;
}

QColor localEntryColor(LocalEntryKind kind)
{
    switch (kind) {
    case LocalEntryKind::folder:
    // Audio shares the folder colour instead of having its own.
    case LocalEntryKind::audio:
        return QColor(0x1A, 0x1A, 0x2E);
    case LocalEntryKind::pdf:
        return QColor(0xEF, 0x44, 0x44);
    case LocalEntryKind::image:
        return QColor(0xF5, 0x9E, 0x0B);
    case LocalEntryKind::video:
        return QColor(0xEC, 0x48, 0x99);
    case LocalEntryKind::document:
        return QColor(0x3B, 0x82, 0xF6);
    case LocalEntryKind::spreadsheet:
        return QColor(0x22, 0xC5, 0x5E);
    case LocalEntryKind::archive:
        return QColor(0x64, 0x74, 0x8B);
    // other leaves the switch for the fallback colour below, which a value outside the enum also
    // reaches.
    case LocalEntryKind::other:
        break;
    }
    return QColor(0x94, 0xA3, 0xB8);
}

QString localEntryIcon(LocalEntryKind kind)
{
    switch (kind) {
    case LocalEntryKind::folder:
        return QStringLiteral("folder");
    case LocalEntryKind::pdf:
        return QStringLiteral("pdf");
    case LocalEntryKind::image:
        return QStringLiteral("image");
    case LocalEntryKind::video:
        return QStringLiteral("video");
    case LocalEntryKind::audio:
        return QStringLiteral("audio");
    case LocalEntryKind::document:
        return QStringLiteral("document");
    case LocalEntryKind::spreadsheet:
        return QStringLiteral("table");
    case LocalEntryKind::archive:
        return QStringLiteral("archive");
    // other, like any value outside the enum, gets the generic "file" symbol.
    case LocalEntryKind::other:
        break;
    }
    return QStringLiteral("file");
}

/*
 * Classifies a file by the extension of its name against fixed lower-case lists, and formats its
 * size and age for the files page. Each test calls extension(), which lower-cases, so "Photo.JPG"
 * matches "jpg". A name without an extension matches none of the lists.
 */
#include "model/storage/file_item.h"

#include "model/storage/age_text.h"

#include <QStringList>

namespace {

bool isOneOf(const QString &extension, const QStringList &kinds)
{
    return kinds.contains(extension);
}

} // namespace

QString FileItem::extension() const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts: "archive.tar.gz" gives "gz", and a name ending in
    // "." gives an empty extension.
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool FileItem::isImage() const
{
    static const QStringList kinds{"jpg", "jpeg", "png", "gif", "webp", "bmp", "tiff"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isArchive() const
{
    static const QStringList kinds{"zip", "rar", "7z", "tar", "gz"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isSpreadsheet() const
{
    static const QStringList kinds{"xls", "xlsx", "csv"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isDocument() const
{
    static const QStringList kinds{"doc", "docx", "txt", "rtf"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isAudio() const
{
    static const QStringList kinds{"mp3", "wav", "aac", "flac", "ogg"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isVideo() const
{
    static const QStringList kinds{"mp4", "mov", "avi", "mkv", "wmv"};
    return isOneOf(extension(), kinds);
}

bool FileItem::isPdf() const
{
    return extension() == QLatin1String("pdf");
}

QString FileItem::formattedSize() const
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * kib;
    constexpr qint64 gib = 1024 * mib;
    if (isDirectory)
        return QStringLiteral("--");
    // Units are powers of 1024: 1023 bytes show "1023 B" and 1536 bytes show "1.5 KB".
    if (size < kib)
        return QStringLiteral("%1 B").arg(size);
    if (size < mib)
        return QString::number(double(size) / kib, 'f', 1) + QStringLiteral(" KB");
    // Sizes from 1 GiB up use GB; 1.5 GiB gives "1.50 GB", and anything smaller falls through to
    // MB.
    if (size >= gib)
        return QString::number(double(size) / gib, 'f', 2) + QStringLiteral(" GB");
    return QString::number(double(size) / mib, 'f', 2) + QStringLiteral(" MB");
}

QString FileItem::formattedDate(const QDateTime &now) const
{
    return ageText(modified, now, QStringLiteral("dd/MM/yyyy"));
}

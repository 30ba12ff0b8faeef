/*
 * Maps a file name to how its card shows it. The extension picks one of the kinds, and each kind
 * has a fixed tile colour and icon resource. A separate picture test decides on previews, and a
 * size formatter gives the size text. extensionOf is the one place the extension is cut, so of and
 * _isImageFile always agree on a name's extension.
 */
#include "view/details/file_card_kind.h"

#include <QSet>

namespace {

using Kind = FileCardKind::Kind;

constexpr qint64 kib = 1024;
constexpr qint64 mib = 1024 * 1024;

} // namespace

QString FileCardKind::extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 skips a leading dot, so ".bashrc" has no extension; "photo.JPG" gives ".jpg", and
    // "a." gives ".", which matches no kind.
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

FileCardKind::Kind FileCardKind::of(const QString &name)
{
    // The extension arrives lower-cased, so "REPORT.PDF" is pdf; an unknown extension or none
    // falls through to generic.
    const QString extension = extensionOf(name);
    if (extension == QLatin1String(".pdf"))
        return Kind::pdf;
    if (extension == QLatin1String(".doc") || extension == QLatin1String(".docx"))
        return Kind::document;
    if (extension == QLatin1String(".xls") || extension == QLatin1String(".xlsx"))
        return Kind::spreadsheet;
    if (extension == QLatin1String(".ppt") || extension == QLatin1String(".pptx"))
        return Kind::slides;
    if (extension == QLatin1String(".zip") || extension == QLatin1String(".rar"))
        return Kind::archive;
    if (extension == QLatin1String(".mp3") || extension == QLatin1String(".wav"))
        return Kind::audio;
    if (extension == QLatin1String(".mp4") || extension == QLatin1String(".avi") || extension == QLatin1String(".mov"))
        return Kind::video;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg") || extension == QLatin1String(".png")
        || extension == QLatin1String(".gif"))
        return Kind::picture;
    return Kind::generic;
}

bool FileCardKind::_isImageFile(const QString &name)
{
    // Built once on first use. It also lists .webp and .bmp, which `of` maps to generic, so those
    // names can be previewed yet keep the generic tile.
    static const QSet<QString> images{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".gif"), QStringLiteral(".webp"), QStringLiteral(".bmp")};
    return images.contains(extensionOf(name));
}

QColor FileCardKind::_fileColor(Kind kind)
{
    // generic breaks out of the switch to the slate-grey default below, as does any value no case
    // handles.
    switch (kind) {
    case Kind::pdf:
        return QColor(0xEF, 0x44, 0x44);
    case Kind::document:
        return QColor(0x3B, 0x82, 0xF6);
    case Kind::spreadsheet:
        return QColor(0x10, 0xB9, 0x81);
    case Kind::slides:
        return QColor(0xF5, 0x9E, 0x0B);
    case Kind::archive:
        return QColor(0x8B, 0x5C, 0xF6);
    case Kind::audio:
        return QColor(0xEC, 0x48, 0x99);
    case Kind::video:
        return QColor(0x06, 0xB6, 0xD4);
    case Kind::picture:
        return QColor(0x63, 0x66, 0xF1);
    case Kind::generic:
        break;
    }
    return QColor(0x64, 0x74, 0x8B);
}

QString FileCardKind::_fileIcon(Kind kind)
{
    // The kit's symbols, which the local files page draws for its kinds too.
    switch (kind) {
    case Kind::pdf:
        return QStringLiteral(":/widgets/icons/pdf.svg");
    case Kind::document:
        return QStringLiteral(":/widgets/icons/document.svg");
    case Kind::spreadsheet:
        return QStringLiteral(":/widgets/icons/table.svg");
    case Kind::slides:
        // Slides and picture icons come from this page's own resources; the other kinds use the
        // kit's widget icons.
        return QStringLiteral(":/view/details/icons/slides.svg");
    case Kind::archive:
        return QStringLiteral(":/widgets/icons/archive.svg");
    case Kind::audio:
        return QStringLiteral(":/widgets/icons/audio.svg");
    case Kind::video:
        return QStringLiteral(":/widgets/icons/video.svg");
    case Kind::picture:
        return QStringLiteral(":/view/details/icons/image.svg");
    case Kind::generic:
        break;
    }
    return QStringLiteral(":/widgets/icons/file.svg");
}

QString FileCardKind::_fileSize(std::optional<qint64> bytes)
{
    // An empty optional counts as 0 and shows "0 B".
    const qint64 n = bytes.value_or(0);
    if (n < kib)
        return QString::number(n) + QStringLiteral(" B");
    if (n < mib)
        return QString::number(double(n) / kib, 'f', 1) + QStringLiteral(" KB");
    // MB is the largest unit, with two decimals: 5 GiB shows "5120.00 MB".
    return QString::number(double(n) / mib, 'f', 2) + QStringLiteral(" MB");
}

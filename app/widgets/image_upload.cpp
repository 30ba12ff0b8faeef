/*
 * Uploads a picture the user chooses to cloud storage and reports its download address.
 * uploadProfile opens a file dialog filtered to image extensions and builds the object path from a
 * fresh time-based UUID and the picked file's extension. It takes the content type from that
 * extension, uploads the file, then asks storage for the download URL. The helpers split a local
 * path into these pieces.
 */
#include "widgets/image_upload.h"

#include "platform/file_dialogs.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/failure_text.h"
#include "utils/time_uuid.h"
#include "widgets/widgets_logging.h"

#include <QFileInfo>

namespace {

const QString avatarFolder = QStringLiteral("Patients-Avatar");

// The extension of the file name with its dot; empty without one (a name
// that only begins with a dot has none).
QString extensionOf(const QString &localPath)
{
    const QString name = QFileInfo(localPath).fileName();
    // lastIndexOf makes "a.tar.gz" give ".gz"; the dot > 0 test makes ".profile" give no
    // extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

// The object path of a picture picked at `localPath`, named by `uuid`.
QString avatarObjectPath(const QString &uuid, const QString &localPath)
{
    // Example: uuid u and "/tmp/Me.PNG" give "Patients-Avatar/u.PNG".
    return avatarFolder + QLatin1Char('/') + uuid + extensionOf(localPath);
}

// The content type stored with a picture of that extension (".JPG" too).
QString avatarContentType(const QString &extension)
{
    const QString lower = extension.toLower();
    if (lower == QLatin1String(".png"))
        return QStringLiteral("image/png");
    if (lower == QLatin1String(".jpg") || lower == QLatin1String(".jpeg"))
        return QStringLiteral("image/jpeg");
    if (lower == QLatin1String(".webp"))
        return QStringLiteral("image/webp");
    if (lower == QLatin1String(".heic"))
        return QStringLiteral("image/heic");
    if (lower == QLatin1String(".bmp"))
        return QStringLiteral("image/bmp");
    // Any other extension, or none, is stored as generic binary.
    return QStringLiteral("application/octet-stream");
}

} // namespace

QCoro::Task<std::optional<QString>> uploadProfile(FileDialogs &dialogs, FirebaseStorageClient &storage,
                                                  std::function<void(std::optional<QString>)> onResult)
{
    try {
        // The UUID is made before the dialog opens, so a cancel still creates one.
        const QString uuid = newTimeUuid();
        QList<FileTypeGroup> groups;
        groups.append(FileTypeGroup{QStringLiteral("Images"),
                                    {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("bmp")}});
        const std::optional<QString> picked = co_await dialogs.openFile(groups);
        if (!picked) {
            onResult(std::nullopt);
            co_return std::nullopt;
        }
        const QString path = avatarObjectPath(uuid, *picked);
        const QString contentType = avatarContentType(extensionOf(*picked));
        co_await storage.uploadFile(path, *picked, contentType, StorageCustomMetadata());
        const QString address = co_await storage.downloadUrl(path);
        onResult(address);
        co_return address;
    } catch (...) {
        // A failure of the UUID, the dialog, the upload, the address lookup or onResult lands here
        // and falls through to report nothing.
        qCDebug(lcWidgets).noquote() << "uploadProfile error:" << failureText(std::current_exception());
    }
    onResult(std::nullopt);
    co_return std::nullopt;
}

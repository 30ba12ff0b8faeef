/*
 * Rewrites the picture addresses in a renamed record's sheet so they follow the pictures to the
 * new folder. rewriteSheetAfterRename reads "data.csv" from the new folder. On the device it swaps
 * the old path prefix for the new one; on the cloud it asks storage for each moved object's
 * download address. It writes the file back only when some cell changed.
 */
#include "controller/sheet_rename.h"

#include "controller/drive_logging.h"
#include "controller/drive_provider.h"
#include "controller/storage_path_guard.h"
#include "model/sheet/sheet_csv.h"
#include "model/sheet/sheet_picture_addresses.h"
#include "platform/firebase/firebase_storage_client.h"
#include "utils/path_text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString imagesFolder = QStringLiteral("/images/");

// The address prefix of the pictures a device folder holds, as the picture
// upload writes them.
QString devicePicturePrefix(const QString &root, const QString &folder)
{
    // Resolves a sample picture path under the folder and keeps its directory, so the prefix is
    // built the same way uploadImageToStorage builds device addresses, and it ends in a slash.
    const QString picture = StoragePathGuard::deviceLocation(root, folder + imagesFolder + QStringLiteral("picture"));
    return QStringLiteral("file://") + QFileInfo(picture).absolutePath() + u'/';
}

// The new download address of every cell that names a picture object of
// the old folder; a picture the store does not have keeps its address.
QCoro::Task<QHash<QString, QString>> movedCloudAddresses(FirebaseStorageClient &storage, const SheetContent &sheet,
                                                        QString oldFolder, QString newFolder)
{
    const QString oldImages = oldFolder + imagesFolder;
    // Collected as a set, so an address used in several cells is looked up only once.
    QSet<QString> addresses;
    for (const QStringList &row : sheet.rows) {
        for (const QString &cell : row) {
            const std::optional<QString> object = SheetPictureAddresses::cloudObjectPath(cell);
            if (object && object->startsWith(oldImages))
                addresses.insert(cell);
        }
    }
    QHash<QString, QString> moved;
    for (const QString &address : std::as_const(addresses)) {
        const QString object = *SheetPictureAddresses::cloudObjectPath(address);
        // Keeps the part after the old images folder. Example: "42/A/images/img_5.jpg" moved from
        // "42/A" to "42/B" becomes "42/B/images/img_5.jpg".
        const QString newObject = newFolder + imagesFolder + object.mid(oldImages.size());
        try {
            const QString newAddress = co_await storage.downloadUrl(newObject);
            moved.insert(address, newAddress);
        } catch (...) {
            logCaughtFailure(QStringLiteral("No moved picture %1").arg(newObject));
        }
    }
    co_return moved;
}

} // namespace

QCoro::Task<int> rewriteSheetAfterRename(DriveProvider &drive, FirebaseStorageClient &storage, QString oldFolderId,
                                         QString newFolderId)
{
    const StorageBackend backend = drive.backend();
    const std::optional<QString> deviceRoot = drive.deviceRoot();
    const QString sheetPath = newFolderId + QStringLiteral("/data.csv");
    // Read from the new folder, because the file has already moved with the folder.
    const std::optional<QString> text = co_await drive.readCSVFromStorage(sheetPath);
    if (!text)
        co_return 0;
    // The rows as stored: no empty rows are added.
    std::optional<SheetContent> sheet = SheetCsv::readSheet(*text, 0);
    if (!sheet)
        co_return 0;

    int changed = 0;
    if (backend == StorageBackend::device) {
        // Without a device root no prefix can be built, so nothing is rewritten.
        if (!deviceRoot)
            co_return 0;
        changed = SheetPictureAddresses::replacePrefix(*sheet, devicePicturePrefix(*deviceRoot, oldFolderId),
                                                       devicePicturePrefix(*deviceRoot, newFolderId));
    } else {
        const QHash<QString, QString> moved = co_await movedCloudAddresses(storage, *sheet, oldFolderId, newFolderId);
        changed = SheetPictureAddresses::replaceAddresses(*sheet, moved);
    }
    // A sheet with no changed cell is not written back.
    if (changed > 0)
        co_await drive.uploadCSVToStorage(sheetPath, SheetCsv::_generateCSV(*sheet));
    co_return changed;
}

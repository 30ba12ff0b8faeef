/*
 * Reads and writes a record's "data.csv" and picture files on either the cloud store or the device
 * folder, chosen per call by the site's backend. Every path first passes the guard and a
 * record-folder check. Device work runs through runBlocking, and cloud work goes through the
 * storage client. Reads decode strictly as UTF-8 and writes replace files whole, so a damaged or
 * partial file is reported rather than taken as a shorter sheet.
 */
#include "controller/spreadsheet_storage.h"

#include "controller/device_tree.h"
#include "controller/drive_logging.h"
#include "controller/local_file_copy.h"
#include "controller/mime_types.h"
#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/blocking_job.h"
#include "utils/path_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>

namespace {

QString decodedUtf8(const QByteArray &bytes, const QString &path)
{
    // Any invalid sequence sets hasError, so the text is refused rather than kept with replacement
    // characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw AppException(QStringLiteral("The file %1 is damaged: it is not UTF-8 text").arg(itemText(path)));
    return text;
}

void writeWhole(const QString &file, const QByteArray &bytes)
{
    DeviceTree::_ensureDir(QFileInfo(file).path());
    QSaveFile out(file);
    // Without the direct-write fallback, QSaveFile replaces the target only by committing a
    // finished temporary file; a failure leaves the old file as it was.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw AppException(QStringLiteral("Could not save %1: %2").arg(itemText(file), diskFailureReason(errno)));
}

// The file's bytes; nothing when there is no file.
std::optional<QByteArray> readIfPresent(const QString &file)
{
    if (!DeviceTree::exists(file))
        return std::nullopt;
    QFile in(file);
    QByteArray bytes;
    // A failed open leaves the error set, so it throws below just like a failed read.
    if (in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw AppException(QStringLiteral("Could not read %1: %2").arg(itemText(file), diskFailureReason(errno)));
    return bytes;
}

// A path inside a record folder, taken as the record stores it: another
// client may keep "42/Vitals " with its trailing space, and its files are
// there. Refused unless it is a safe storage path whose record folder (the
// path without its last `innerSegments` segments) lies below the doctor's.
QString checkedRecordPath(const StoragePathGuard &guard, const QString &path, int innerSegments)
{
    guard.checkPath(path);
    QString folder = path;
    // Drops the last innerSegments segments. Example with 1: "42/Vitals/data.csv" leaves
    // "42/Vitals", which has a slash and passes; "Vitals/data.csv" leaves "Vitals" and is refused.
    for (int i = 0; i < innerSegments; ++i) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : folder.left(slash);
    }
    if (!folder.contains(QLatin1Char('/')))
        throw AppException(QStringLiteral("The storage path %1 is not inside a record's folder").arg(path));
    // The path is returned exactly as given, trailing blanks included.
    return path;
}

// The UTF-8 size of a text, without encoding it.
qint64 utf8Size(QStringView text)
{
    qint64 size = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        // Each UTF-16 unit maps to a UTF-8 size: under 0x80 one byte, under 0x800 two, a valid
        // surrogate pair four (counted once for both units), anything else three. Example: "aé€"
        // gives 1 + 2 + 3 = 6.
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(text[i + 1].unicode())) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    return size;
}

} // namespace

SpreadsheetStorage::SpreadsheetStorage(FirebaseStorageClient &storage, const StoragePathGuard &guard)
    : m_storage(storage)
    , m_guard(guard)
{
}

bool SpreadsheetStorage::canReadBack(StorageBackend backend, QStringView text)
{
    // Device storage has no read limit, so only cloud text is measured.
    return backend != StorageBackend::cloud || utf8Size(text) <= readCap;
}

QCoro::Task<> SpreadsheetStorage::uploadCSVToStorage(StorageSite site, QString sheetPath, QString text)
{
    const QString path = checkedRecordPath(m_guard, sheetPath, 1);
    const QByteArray bytes = text.toUtf8();
    // Cloud uploads send the bytes with an empty content type and no custom metadata.
    if (site.backend == StorageBackend::cloud) {
        const StorageCustomMetadata noMetadata;
        co_await m_storage.uploadBytes(path, bytes, QString(), noMetadata);
        co_return;
    }
    const QString file = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
    // The file work runs through runBlocking with its own copies of the path and bytes.
    auto write = [file, bytes] { writeWhole(file, bytes); };
    co_await runBlocking(write);
}

QCoro::Task<std::optional<QString>> SpreadsheetStorage::readCSVFromStorage(StorageSite site, QString sheetPath)
{
    const QString path = checkedRecordPath(m_guard, sheetPath, 1);
    if (site.backend == StorageBackend::cloud) {
        // The stored size tells a sheet cut short that came without a length,
        // which would open as fewer rows and be saved over the whole one.
        StorageObjectMetadata stored;
        try {
            stored = co_await m_storage.getMetadata(path);
        } catch (const HttpError &failure) {
            // Only a missing object (404) means there is no file yet; every other failure is
            // rethrown, so the sheet is never taken as empty.
            if (failure.status() != 404)
                throw;
            qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Error reading CSV: %1").arg(failure.text()));
            co_return std::nullopt;
        }
        const QByteArray bytes = co_await m_storage.downloadBytes(path, readCap, stored.size);
        co_return decodedUtf8(bytes, path);
    }
    const QString file = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
    auto read = [file] { return readIfPresent(file); };
    // A missing device file gives nothing, like a cloud 404; a present one is decoded with the
    // same strict check.
    const std::optional<QByteArray> bytes = co_await runBlocking(read);
    if (!bytes)
        co_return std::nullopt;
    co_return decodedUtf8(*bytes, path);
}

QCoro::Task<std::optional<QString>> SpreadsheetStorage::uploadImageToStorage(StorageSite site, QString picturePath,
                                                                            QString localFile)
{
    const QString path = checkedRecordPath(m_guard, picturePath, 2);
    auto present = [localFile] { return QFileInfo(localFile).isFile(); };
    // A missing local file is not an error: it is logged and gives nothing.
    const bool isFile = co_await runBlocking(present);
    if (!isFile) {
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("Image file not found: %1").arg(localFile));
        co_return std::nullopt;
    }

    if (site.backend == StorageBackend::cloud) {
        const QString knownType = MimeTypes::forFileName(QFileInfo(localFile).fileName());
        // A file name that MimeTypes does not know is uploaded as JPEG.
        const QString contentType = knownType.isEmpty() ? QStringLiteral("image/jpeg") : knownType;
        StorageCustomMetadata metadata;
        // Each cloud picture carries its upload time as custom metadata.
        metadata.insert(QStringLiteral("uploadedAt"), StorageLayout::isoTimeNow());
        co_await m_storage.uploadFile(path, localFile, contentType, metadata);
        const QString address = co_await m_storage.downloadUrl(path);
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("✅ Image uploaded: %1").arg(path));
        qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("📎 Download URL: %1")
                                                          .arg(redactedUrl(QUrl(address))));
        co_return address;
    }

    const QString target = StoragePathGuard::deviceLocation(site.requireDeviceRoot(), path);
    auto copy = [localFile, target] {
        DeviceTree::_ensureDir(QFileInfo(target).path());
        LocalFileCopy::copy(localFile, target);
    };
    co_await runBlocking(copy);
    qCDebug(lcDrive).noquote() << pathText::shown(QStringLiteral("✅ Image saved to device: %1").arg(target));
    co_return QStringLiteral("file://") + QFileInfo(target).absoluteFilePath();
}

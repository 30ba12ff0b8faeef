/*
 * Runs each spreadsheet case against both the cloud and the device backend. The cases cover CSV
 * text saved and read back, an empty sheet told apart from a missing one, unreadable or faulty
 * reads reported as failures, paths outside doctor 42's tree refused, and image uploads returning
 * an address. runTask drives each engine task to its result, and a non-empty failureOf text counts
 * as a refusal.
 */
#include "transfers/transfers_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

class SpreadsheetTest : public BackendTest {};

INSTANTIATE_TEST_SUITE_P(Backends, SpreadsheetTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

const QString csvPath = QStringLiteral("42/Sheet/data.csv");

TEST_P(SpreadsheetTest, TheLastSavedTextReadsBack)
{
    runTask(drive->uploadCSVToStorage(csvPath, QStringLiteral("name,age\nAnna,41\n")));
    // The second save has different columns and non-ASCII text, so a read that returned the first
    // save or lost characters would fail.
    runTask(drive->uploadCSVToStorage(csvPath, QStringLiteral("name,note\nJürgen,Ärztin ✓\n")));

    EXPECT_EQ(runTask(drive->readCSVFromStorage(csvPath)), QStringLiteral("name,note\nJürgen,Ärztin ✓\n"));
    // The stored bytes must be the UTF-8 encoding, checked on the backend directly rather than
    // through the engine's reader.
    EXPECT_EQ(bytesAt(backend(), csvPath), QStringLiteral("name,note\nJürgen,Ärztin ✓\n").toUtf8());
    if (!onCloud()) {
        // Written whole through a temporary file: nothing else is left.
        EXPECT_EQ(QDir(localPath(QStringLiteral("42/Sheet"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("data.csv")});
    }
}

TEST_P(SpreadsheetTest, AnEmptySheetIsNotAMissingOne)
{
    // Before any save the read yields no value; after saving an empty string it yields an engaged
    // but empty one.
    EXPECT_FALSE(runTask(drive->readCSVFromStorage(csvPath)));

    runTask(drive->uploadCSVToStorage(csvPath, QString()));

    const std::optional<QString> text = runTask(drive->readCSVFromStorage(csvPath));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isEmpty());
}

TEST_P(SpreadsheetTest, AFileThatCannotBeReadIsAFailureNotAnEmptySheet)
{
    // These bytes must make the read fail rather than return partial or empty text.
    put(backend(), csvPath, QByteArray("name\n\xff\xfe broken\n"));
    EXPECT_FALSE(failureOf(drive->readCSVFromStorage(csvPath)).isEmpty());

    if (onCloud()) {
        put(backend(), csvPath, "name\nAnna\n");
        FakeFault fault;
        fault.method = "GET";
        fault.pathPattern = objectPattern("42/Sheet/data.csv");
        fault.status = 503;
        storage.addFault(fault);
        EXPECT_FALSE(failureOf(drive->readCSVFromStorage(csvPath)).isEmpty());
        // Cut short without a length: the metadata first, then the bytes.
        storage.clearFaults();
        // The second GET of the object delivers five bytes with no length and ends only when the
        // connection closes; the read must still end in a failure.
        storage.addFault({.method = "GET", .pathPattern = objectPattern("42/Sheet/data.csv"), .nth = 2, .cutAfterBytes = 5,
                          .framing = FakeFault::Framing::untilClose});
    } else {
        // Something that is not a readable file where the sheet should be.
        QFile::remove(localPath(csvPath));
        // A directory at the file's path makes opening it for reading fail.
        ASSERT_TRUE(QDir().mkpath(localPath(csvPath)));
    }
    EXPECT_FALSE(failureOf(drive->readCSVFromStorage(csvPath)).isEmpty());
}

TEST_P(SpreadsheetTest, PathsOutsideTheDoctorsTreeAreRefused)
{
    // Another doctor's tree, a path that climbs out with .., and an empty path; both the write and
    // the read must refuse each one.
    for (const QString &path : {QStringLiteral("7/Sheet/data.csv"), QStringLiteral("42/../data.csv"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(failureOf(drive->uploadCSVToStorage(path, QStringLiteral("x"))).isEmpty());
        EXPECT_FALSE(failureOf(drive->readCSVFromStorage(path)).isEmpty());
    }
    // Refusal comes before any storage call: the fake cloud stays empty, and no doctor-7 folder
    // appears under the device root.
    EXPECT_TRUE(storage.tree().empty());
    EXPECT_FALSE(QFileInfo::exists(appSupport.filePath(QStringLiteral("vandro/7"))));
}

TEST_P(SpreadsheetTest, APictureIsStoredAndItsAddressReturned)
{
    const QString picture = outsideFile(QStringLiteral("cell.png"), "\x89PNG picture");
    const QString path = QStringLiteral("42/Sheet/images/img_1709644029120.jpg");

    const std::optional<QString> address = runTask(drive->uploadImageToStorage(path, picture));

    ASSERT_TRUE(address);
    EXPECT_EQ(bytesAt(backend(), path), QByteArray("\x89PNG picture"));
    if (onCloud()) {
        const auto stored = storage.object(path.toStdString());
        // The expected type is image/png although the path ends in .jpg, so the type is not taken
        // from the extension.
        EXPECT_EQ(stored->contentType, "image/png");
        ASSERT_EQ(stored->metadata.size(), 1u);
        EXPECT_EQ(stored->metadata[0].first, "uploadedAt");
        // The cloud address must start at the fake server's origin and carry a media download
        // token in its query.
        EXPECT_TRUE(address->startsWith(storage.origin())) << address->toStdString();
        EXPECT_TRUE(address->contains(QStringLiteral("alt=media&token=")));
    } else {
        // On the device the address is a file URL to the absolute path of the stored copy.
        EXPECT_EQ(*address, QStringLiteral("file://") + QFileInfo(localPath(path)).absoluteFilePath());
    }
}

TEST_P(SpreadsheetTest, AMissingPictureGivesNothingAndStoresNothing)
{
    storage.clearRequests();
    const std::optional<QString> address = runTask(
        drive->uploadImageToStorage(QStringLiteral("42/Sheet/images/img_1.jpg"), outside.filePath(QStringLiteral("gone.jpg"))));

    EXPECT_FALSE(address);
    // A missing source fails before any request is sent and before anything is written on the
    // device.
    EXPECT_EQ(storage.requestCount(), 0u);
    EXPECT_FALSE(QFileInfo::exists(localPath(QStringLiteral("42/Sheet/images/img_1.jpg"))));
}

} // namespace

/*
 * Tests, on both the cloud and the device backend, that rewriteSheetAfterRename points a moved
 * record folder's picture cells at the pictures' new place and returns how many cells it changed.
 * The fixture helpers store a picture under the folder's images directory and return the address a
 * cell would hold. They also read a stored data.csv back into a sheet and fetch the bytes an
 * address reaches. Each rename test first moves the folder with renamePatientFolder and then runs
 * the rewrite with the old and new paths, so the sheet is already at the new path when it is
 * rewritten. A last test checks that cloudObjectPath turns download addresses back into object
 * paths and rejects every other address.
 */
#include "sheet/sheet_fixture.h"

#include "controller/sheet_rename.h"
#include "model/sheet/sheet_csv.h"
#include "model/sheet/sheet_picture_addresses.h"
#include "support/qstring_printer.h"

#include <QFileInfo>

namespace {

class SheetRenameTest : public SheetBackendTest {
protected:
    // A stored picture of the record folder and the address its cell holds.
    QString putPicture(const QString &folderPath, const QString &name)
    {
        // The content "jpeg " plus the file name lets pictureAt tell which picture an address
        // reaches.
        const QString path = folderPath + QStringLiteral("/images/") + name;
        put(backend(), path, QByteArray("jpeg ") + name.toUtf8(), "image/jpeg");
        if (onCloud())
            return runTask(storageClient->downloadUrl(path));
        return QStringLiteral("file://") + QFileInfo(localPath(path)).absoluteFilePath();
    }

    // renamePatientFolder takes the new path before the old one, while this helper takes them as
    // from, to.
    void rename(const QString &from, const QString &to) { runTask(drive->renamePatientFolder(true, to, from)); }
    SheetContent storedSheet(const QString &path)
    {
        // The stored bytes are read as UTF-8 and parsed, and both results are dereferenced, so
        // this is only called on paths that hold a readable sheet.
        return *SheetCsv::readSheet(QString::fromUtf8(*bytesAt(path)), 0);
    }
    QByteArray pictureAt(const QString &address)
    {
        if (onCloud()) {
            // An address that maps to no storage object fails the expectation and yields empty
            // bytes, so the comparison that follows fails as well.
            const std::optional<QString> object = SheetPictureAddresses::cloudObjectPath(address);
            EXPECT_TRUE(object) << address.toStdString();
            const std::optional<QByteArray> bytes = object ? bytesAt(*object) : std::nullopt;
            return bytes.value_or(QByteArray());
        }
        QFile in(address.mid(QStringLiteral("file://").size()));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// Each TEST_P runs twice, once per backend, and backendName names the run.
INSTANTIATE_TEST_SUITE_P(Backends, SheetRenameTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

TEST_P(SheetRenameTest, PictureCellsFollowTheMovedFolder)
{
    const QString first = putPicture(QStringLiteral("42/Old Sheet"), QStringLiteral("img_1.jpg"));
    const QString second = putPicture(QStringLiteral("42/Old Sheet"), QStringLiteral("img_2.jpg"));
    const QString elsewhere = putPicture(QStringLiteral("42/Other"), QStringLiteral("img_3.jpg"));
    // The sheet has an image column and a text column. Three cells hold exactly an address of a
    // moved picture: first at [0][0], second at [1][0] and first at [2][1], which is why 3 changed
    // cells are expected. A text that only contains first, a picture of 42/Other and a foreign URL
    // must stay as they are.
    SheetContent sheet{{{"Photo", ColumnType::image}, {"Note", ColumnType::text}},
                       {{first, "see " + first}, {second, elsewhere}, {"https://example.org/a.jpg", first}}};
    putText(QStringLiteral("42/Old Sheet/data.csv"), SheetCsv::_generateCSV(sheet));
    rename(QStringLiteral("42/Old Sheet"), QStringLiteral("42/New Sheet"));

    // Old and new paths are passed, and the sheet is read from the new folder because the rename
    // already happened.
    const int changed = runTask(rewriteSheetAfterRename(*drive, *storageClient, QStringLiteral("42/Old Sheet"),
                                                        QStringLiteral("42/New Sheet")));

    EXPECT_EQ(changed, 3);
    const SheetContent stored = storedSheet(QStringLiteral("42/New Sheet/data.csv"));
    ASSERT_EQ(stored.rows.size(), 3);
    EXPECT_EQ(stored.columns, sheet.columns);
    const QString movedFirst = stored.rows[0][0];
    // The address must change with the folder and still reach the same bytes.
    EXPECT_NE(movedFirst, first);
    EXPECT_EQ(pictureAt(movedFirst), QByteArray("jpeg img_1.jpg"));
    EXPECT_EQ(pictureAt(stored.rows[1][0]), QByteArray("jpeg img_2.jpg"));
    // A text-column cell that holds exactly a moved address is rewritten too, to the same new
    // address as in the image column.
    EXPECT_EQ(stored.rows[2][1], movedFirst);
    // Texts that only mention an address, and other folders' pictures, stay.
    EXPECT_EQ(stored.rows[0][1], "see " + first);
    EXPECT_EQ(stored.rows[1][1], elsewhere);
    EXPECT_EQ(stored.rows[2][0], QStringLiteral("https://example.org/a.jpg"));

    // Moving back points them home again.
    rename(QStringLiteral("42/New Sheet"), QStringLiteral("42/Old Sheet"));
    // The reverse move must again yield addresses that reach the pictures, now under 42/Old Sheet.
    runTask(rewriteSheetAfterRename(*drive, *storageClient, QStringLiteral("42/New Sheet"), QStringLiteral("42/Old Sheet")));
    const SheetContent back = storedSheet(QStringLiteral("42/Old Sheet/data.csv"));
    EXPECT_EQ(pictureAt(back.rows[0][0]), QByteArray("jpeg img_1.jpg"));
}

// A folder another client stored as "42/Old Sheet " keeps its trailing
// space: the move takes it from there and its pictures follow.
TEST_P(SheetRenameTest, PicturesOfAFolderStoredUntrimmedFollowIt)
{
    const QString oldFolder = QStringLiteral("42/Old Sheet ");
    const QString first = putPicture(oldFolder, QStringLiteral("img_1.jpg"));
    const SheetContent sheet{{{"Photo", ColumnType::image}}, {{first}}};
    putText(oldFolder + QStringLiteral("/data.csv"), SheetCsv::_generateCSV(sheet));
    rename(oldFolder, QStringLiteral("42/New Sheet"));

    // One image cell refers to the untrimmed folder, so exactly one cell changes.
    EXPECT_EQ(runTask(rewriteSheetAfterRename(*drive, *storageClient, oldFolder, QStringLiteral("42/New Sheet"))), 1);
    ASSERT_TRUE(bytesAt(QStringLiteral("42/New Sheet/data.csv")));
    const SheetContent stored = storedSheet(QStringLiteral("42/New Sheet/data.csv"));
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_NE(stored.rows[0][0], first);
    EXPECT_EQ(pictureAt(stored.rows[0][0]), QByteArray("jpeg img_1.jpg"));
    // The sheet now exists only at the new path.
    EXPECT_FALSE(bytesAt(oldFolder + QStringLiteral("/data.csv")));
}

TEST_P(SheetRenameTest, LeavesASheetWithoutMovedPicturesAlone)
{
    // No file at all.
    runTask(drive->createPatients(QStringLiteral("42"), QStringLiteral("Empty")));
    // The folder has no data.csv, so the rewrite counts 0 and must not create one.
    rename(QStringLiteral("42/Empty"), QStringLiteral("42/Still Empty"));
    EXPECT_EQ(runTask(rewriteSheetAfterRename(*drive, *storageClient, QStringLiteral("42/Empty"),
                                              QStringLiteral("42/Still Empty"))),
              0);
    EXPECT_FALSE(bytesAt(QStringLiteral("42/Still Empty/data.csv")));

    // A file whose cells name no picture of the folder: not written again.
    const QByteArray text("A|text\nplain\n\n");
    // Raw bytes rather than generated CSV, so the check below can require the very same bytes
    // afterwards.
    put(backend(), QStringLiteral("42/Old/data.csv"), text);
    rename(QStringLiteral("42/Old"), QStringLiteral("42/New"));
    // Earlier requests are cleared so uploadCount sees only what the rewrite uploads.
    storage.clearRequests();
    EXPECT_EQ(runTask(rewriteSheetAfterRename(*drive, *storageClient, QStringLiteral("42/Old"), QStringLiteral("42/New"))),
              0);
    EXPECT_EQ(bytesAt(QStringLiteral("42/New/data.csv")), text);
    EXPECT_EQ(uploadCount(), 0u);
}

TEST_P(SheetRenameTest, AnUnreadableSheetFailsAndIsNotWritten)
{
    // The bytes in the row are not valid UTF-8, so the sheet cannot be read.
    const QByteArray unreadable("A|image\n\xff\xfe\n");
    put(backend(), QStringLiteral("42/New/data.csv"), unreadable);
    // With no rename done, the sheet sits directly at the new path; failureOf gives the failure
    // text, and it must not be empty.
    EXPECT_FALSE(failureOf(rewriteSheetAfterRename(*drive, *storageClient, QStringLiteral("42/Old"),
                                                   QStringLiteral("42/New")))
                     .isEmpty());
    EXPECT_EQ(bytesAt(QStringLiteral("42/New/data.csv")), unreadable);
}

TEST(SheetPictureAddresses, FindsTheObjectOfADownloadAddress)
{
    // Percent-encoded object names decode to paths, with %2F as '/', %20 as a space and %23 as
    // '#'. File URLs, foreign URLs, an empty object name and non-addresses give nullopt.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"https://store.example/v0/b/bkt/o/42%2FSheet%2Fimages%2Fimg_1.jpg?alt=media&token=t",
         QStringLiteral("42/Sheet/images/img_1.jpg")},
        {"http://127.0.0.1:9/v0/b/bkt/o/42%2FA%20B%2Fimages%2Fimg%231.jpg?alt=media", QStringLiteral("42/A B/images/img#1.jpg")},
        {"file:///root/42/Sheet/images/img_1.jpg", std::nullopt},
        {"https://example.org/a.jpg", std::nullopt},
        {"https://store.example/v0/b/bkt/o/?alt=media", std::nullopt},
        {"not an address", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[address, object] : cases)
        EXPECT_EQ(SheetPictureAddresses::cloudObjectPath(address), object) << address.toStdString();
}

} // namespace

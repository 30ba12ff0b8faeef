/*
 * Runs SheetDocument against each storage backend the fixture offers, cloud and device, on the
 * sheet file in folder "42/Sheet". A document is built on the fixture's drive and its load is
 * awaited. Its load state then decides whether save may write, and each save is checked against
 * the exact bytes stored. Faults in the fake storage hold or refuse reads and uploads, so tests
 * can act while a load or save is pending or after one fails.
 */
#include "sheet/sheet_fixture.h"

#include "controller/sheet_document.h"
#include "controller/spreadsheet_storage.h"
#include "support/qstring_printer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using json = nlohmann::ordered_json;
using LoadState = SheetDocument::LoadState;

const QString folder = QStringLiteral("42/Sheet");
const QString sheetPath = QStringLiteral("42/Sheet/data.csv");

class SheetDocumentTest : public SheetBackendTest {
protected:
    std::unique_ptr<SheetDocument> open(std::optional<json> categoryData = std::nullopt)
    {
        // The load runs to completion before the document is returned, so tests start from a
        // settled load state.
        auto document = std::make_unique<SheetDocument>(*drive, folder, std::move(categoryData));
        runTask(document->_loadExistingData());
        return document;
    }
};

// Each TEST_P runs once per backend, and each run is named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, SheetDocumentTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

TEST_P(SheetDocumentTest, WithoutAFileOpensTheFallbackAndSavesIt)
{
    auto document = open();
    // NoFile still allows saving, unlike a failed read, and the fallback sheet has one column and
    // ten rows.
    EXPECT_EQ(document->loadState(), LoadState::NoFile);
    EXPECT_TRUE(document->canSave());
    EXPECT_EQ(document->model().columnCount(), 1);
    EXPECT_EQ(document->model().rowCount(), 10);
    EXPECT_EQ(document->model().column(0).name, QStringLiteral("Column 1"));

    const SheetDocument::SaveResult result = runTask(document->save());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.message, QStringLiteral("Data saved successfully"));
    // Each empty row of the single column is written as a quoted empty field, so all ten rows
    // survive as ten "" lines.
    QByteArray expected("Column 1|text\n");
    for (int i = 0; i < 10; ++i)
        expected += "\"\"\n";
    EXPECT_EQ(bytesAt(sheetPath), expected);

    auto reopened = open();
    EXPECT_EQ(reopened->loadState(), LoadState::Loaded);
    // Reopening reads the saved file instead of building the fallback.
    EXPECT_EQ(reopened->model().content(), document->model().content());
}

TEST_P(SheetDocumentTest, SavesTheEditedSheetAndReopensItUnchanged)
{
    auto document = open(json::parse(R"([{"id":0,"text":"Name"},{"id":1,"text":"Photo","type":"image"}])"));
    SheetModel &model = document->model();
    model.setData(model.index(0, 0), QStringLiteral("Anna, \"A\""));
    // Appending makes an eleventh row, at index 10, whose second cell is set next.
    model.insertRowAt(model.rowCount());
    model.setData(model.index(10, 1), QStringLiteral("file:///p/img_1.jpg"));
    EXPECT_TRUE(model.isDirty());

    EXPECT_TRUE(runTask(document->save()).saved);
    EXPECT_FALSE(model.isDirty());
    // The first cell holds a comma and quotes, so it is quoted with its inner quotes doubled; the
    // empty two-column rows are bare commas.
    QByteArray expected("Name|text,Photo|image\n\"Anna, \"\"A\"\"\",\n");
    for (int i = 0; i < 9; ++i)
        expected += ",\n";
    expected += ",file:///p/img_1.jpg\n";
    EXPECT_EQ(bytesAt(sheetPath), expected);

    // The file's header decides the columns now, not the record's list.
    auto reopened = open(json::parse(R"([{"text":"Other"}])"));
    EXPECT_EQ(reopened->model().rowCount(), 11);
    EXPECT_EQ(reopened->model().content(), model.content());
}

TEST_P(SheetDocumentTest, TextThatIsNotUtf8FailsTheRead)
{
    // Each byte string breaks UTF-8 decoding in a different way, and each must leave the document
    // Failed.
    const std::pair<const char *, QByteArray> cases[] = {
        {"invalid bytes", QByteArray("Name|text\nAnna\n\xff\xfe broken\n")},
        {"a sequence cut at the end", QByteArray("Name|text\nJ\xc3")},
        {"an overlong form", QByteArray("Name|text\n\xc0\xaf\n")},
        {"an encoded surrogate", QByteArray("Name|text\n\xed\xa0\x80\n")},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case overwrites the same file before a new document opens it.
        put(backend(), sheetPath, bytes);
        EXPECT_EQ(open()->loadState(), LoadState::Failed);
    }
}

// The record's folder id is taken as stored: another client keeps
// "42/Vitals " with its trailing space, and the file and pictures are
// there. An id that is no safe path is refused and nothing is stored.
TEST_P(SheetDocumentTest, TheFolderIdIsTakenAsStored)
{
    const QString stored = QStringLiteral("42/Vitals /data.csv");
    putText(stored, QStringLiteral("Pulse|text\n72\n"));
    // The document gets the folder id with its trailing space intact.
    SheetDocument document(*drive, QStringLiteral("42/Vitals "), std::nullopt);
    runTask(document._loadExistingData());
    ASSERT_EQ(document.loadState(), LoadState::Loaded);
    EXPECT_EQ(document.model().text(0, 0), QStringLiteral("72"));
    document.model().setData(document.model().index(0, 0), QStringLiteral("80"));
    EXPECT_TRUE(runTask(document.save()).saved);
    // Saving goes back to the spaced path, and no trimmed copy appears.
    EXPECT_TRUE(bytesAt(stored).value_or(QByteArray()).startsWith("Pulse|text\n80\n"));
    EXPECT_FALSE(bytesAt(QStringLiteral("42/Vitals/data.csv")));

    QTemporaryDir local;
    const QString picture = local.filePath(QStringLiteral("scan.jpg"));
    writeFile(picture, QByteArray("\xff\xd8\xff\xe0 jpeg"));
    const std::optional<QString> address =
        runTask(drive->uploadImageToStorage(QStringLiteral("42/Vitals /images/img_1.jpg"), picture));
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(bytesAt(QStringLiteral("42/Vitals /images/img_1.jpg")), QByteArray("\xff\xd8\xff\xe0 jpeg"));
    EXPECT_FALSE(bytesAt(QStringLiteral("42/Vitals/images/img_1.jpg")));
    // On the device backend, the returned address is a file URL of the stored picture.
    if (!onCloud()) {
        EXPECT_EQ(*address, QStringLiteral("file://") + localPath(QStringLiteral("42/Vitals /images/img_1.jpg")));
    }

    // Each of these ids must fail the load and make the image upload return nothing.
    for (const QString &unsafe : {QStringLiteral("42"), QStringLiteral("43/Vitals"), QStringLiteral("42/.."),
                                  QStringLiteral("42/Vitals/../x"), QStringLiteral("42/a\\b"), QStringLiteral("42/a\tb")}) {
        SCOPED_TRACE(unsafe.toStdString());
        SheetDocument refused(*drive, unsafe, std::nullopt);
        runTask(refused._loadExistingData());
        EXPECT_EQ(refused.loadState(), LoadState::Failed);
        EXPECT_FALSE(runTask(drive->uploadImageToStorage(unsafe + QStringLiteral("/images/img_2.jpg"), picture)));
    }
    // A CSV upload directly under "42" also fails with a message and stores nothing.
    EXPECT_FALSE(failureOf(drive->uploadCSVToStorage(QStringLiteral("42/data.csv"), QStringLiteral("A|text\n"))).isEmpty());
    EXPECT_FALSE(bytesAt(QStringLiteral("42/data.csv")));
}

TEST_P(SheetDocumentTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    const QByteArray unreadable("Name|text\nAnna\n\xff\xfe broken\n");
    put(backend(), sheetPath, unreadable);
    auto document = open();
    // The spy counts saveFinished, which must fire even for a refused save.
    QSignalSpy finished(document.get(), &SheetDocument::saveFinished);

    EXPECT_EQ(document->loadState(), LoadState::Failed);
    EXPECT_FALSE(document->canSave());
    const SheetDocument::SaveResult refused = runTask(document->save());
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.message, SheetDocument::notReadMessage);
    EXPECT_EQ(finished.count(), 1);
    // The unreadable bytes stay exactly as they were.
    EXPECT_EQ(bytesAt(sheetPath), unreadable);

    // Retry once the file reads again.
    putText(sheetPath, QStringLiteral("Name|text\nAnna\n"));
    // Loading again on the same document clears the Failed state once the file decodes.
    runTask(document->_loadExistingData());
    EXPECT_EQ(document->loadState(), LoadState::Loaded);
    EXPECT_EQ(document->model().text(0, 0), QStringLiteral("Anna"));
}

TEST_P(SheetDocumentTest, TwoQuickSavesLandInTheOrderTheyWereAskedFor)
{
    auto document = open();
    QSignalSpy saving(document.get(), &SheetDocument::savingChanged);
    SheetModel &model = document->model();
    if (onCloud()) {
        // On the cloud backend, the first upload POST is held and the in-flight peak is reset, so
        // the test can see whether the second upload waits.
        FakeFault hold;
        hold.method = "POST";
        hold.pathPattern = uploadPattern();
        hold.nth = 1;
        hold.hold = true;
        storage.addFault(hold);
        storage.resetMaxInFlight();
    }

    model.setData(model.index(0, 0), QStringLiteral("first"));
    // Both saves start before either one finishes; the second sees the edit "second".
    QCoro::Task<SheetDocument::SaveResult> first = document->save();
    model.setData(model.index(0, 0), QStringLiteral("second"));
    QCoro::Task<SheetDocument::SaveResult> second = document->save();
    EXPECT_TRUE(document->isSaving());

    if (onCloud()) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 10000));
        storage.releaseHeld();
    }
    EXPECT_TRUE(runTask(std::move(first)).saved);
    EXPECT_TRUE(runTask(std::move(second)).saved);
    // The second upload did not go out beside the held first one.
    if (onCloud()) {
        EXPECT_EQ(storage.maxInFlight(), 1);
    }

    EXPECT_TRUE(bytesAt(sheetPath)->startsWith("Column 1|text\nsecond\n"));
    EXPECT_FALSE(document->isSaving());
    EXPECT_FALSE(model.isDirty());
    // Exactly two savingChanged signals, true then false, show that the queued saves form one
    // saving period.
    ASSERT_EQ(saving.count(), 2);
    EXPECT_EQ(saving[0][0].toBool(), true);
    EXPECT_EQ(saving[1][0].toBool(), false);
}

TEST_P(SheetDocumentTest, AnEditDuringASaveStaysUnsaved)
{
    auto document = open();
    SheetModel &model = document->model();
    model.setData(model.index(0, 0), QStringLiteral("saved"));
    // The save writes the content as it was when save() was called, so an edit made after that
    // leaves the model dirty.
    QCoro::Task<SheetDocument::SaveResult> save = document->save();
    model.setData(model.index(1, 0), QStringLiteral("later"));
    EXPECT_TRUE(runTask(std::move(save)).saved);
    EXPECT_TRUE(model.isDirty());
    EXPECT_FALSE(bytesAt(sheetPath)->contains("later"));
}

TEST_P(SheetDocumentTest, OnlyTheCloudRefusesASheetTooLargeToReadBack)
{
    auto document = open();
    // Two bytes per character: over the limit in UTF-8, not in characters.
    const QString big(SpreadsheetStorage::readCap / 2 + 1, QChar(u'é'));
    // readCap/2+1 two-byte characters come to readCap+2 bytes when readCap is even and readCap+1
    // bytes when it is odd. The text therefore passes the byte limit while its length in
    // characters stays under it.
    document->model().setData(document->model().index(0, 0), big);
    storage.clearRequests();

    const SheetDocument::SaveResult result = runTask(document->save());
    // The cloud refuses before uploading and keeps the edit unsaved, while the device writes the
    // file anyway.
    if (onCloud()) {
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, SheetDocument::tooLargeMessage);
        EXPECT_EQ(uploadCount(), 0u);
        EXPECT_FALSE(bytesAt(sheetPath));
        EXPECT_TRUE(document->model().isDirty());
    } else {
        EXPECT_TRUE(result.saved);
        EXPECT_GT(bytesAt(sheetPath)->size(), SpreadsheetStorage::readCap);
    }
}

class SheetCloudDocumentTest : public SheetDocumentTest {};

// These tests run on the cloud backend only, whose requests can be held.
INSTANTIATE_TEST_SUITE_P(Cloud, SheetCloudDocumentTest, ::testing::Values(StorageBackend::cloud), backendName);

TEST_P(SheetCloudDocumentTest, ASaveWhileTheReadRunsIsRefused)
{
    putText(sheetPath, QStringLiteral("Name|text\nAnna\n"));
    FakeFault hold;
    hold.method = "GET";
    // Only the first GET of the sheet's object is held, which keeps the load in Loading.
    hold.pathPattern = objectPattern(sheetPath.toStdString());
    hold.nth = 1;
    hold.hold = true;
    storage.addFault(hold);
    SheetDocument document(*drive, folder, std::nullopt);
    QCoro::Task<> load = document._loadExistingData();
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, 10000));

    EXPECT_EQ(document.loadState(), LoadState::Loading);
    // A save attempted during Loading is refused.
    EXPECT_FALSE(runTask(document.save()).saved);
    // A second read while one runs does nothing.
    runTask(document._loadExistingData());
    storage.releaseHeld();
    runTask(std::move(load));

    EXPECT_EQ(document.loadState(), LoadState::Loaded);
    // The file is untouched and nothing was uploaded.
    EXPECT_EQ(bytesAt(sheetPath), QByteArray("Name|text\nAnna\n"));
    EXPECT_EQ(uploadCount(), 0u);
}

TEST_P(SheetCloudDocumentTest, AFailedSaveSaysWhyAndCanBeRepeated)
{
    auto document = open();
    document->model().setData(document->model().index(0, 0), QStringLiteral("x"));
    FakeFault refuse;
    refuse.method = "POST";
    refuse.pathPattern = uploadPattern();
    // The upload is answered with a 503 and an error body.
    refuse.status = 503;
    refuse.body = R"({"error":{"code":503,"message":"Service Unavailable."}})";
    storage.addFault(refuse);

    const SheetDocument::SaveResult failed = runTask(document->save());
    EXPECT_FALSE(failed.saved);
    // The message must carry some detail after the fixed prefix.
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Error saving data: "))) << failed.message.toStdString();
    EXPECT_GT(failed.message.size(), QStringLiteral("Error saving data: ").size());
    EXPECT_TRUE(document->model().isDirty());
    EXPECT_FALSE(bytesAt(sheetPath));

    // With the fault gone, the same document saves its still-dirty content.
    storage.clearFaults();
    EXPECT_TRUE(runTask(document->save()).saved);
    EXPECT_TRUE(bytesAt(sheetPath)->startsWith("Column 1|text\nx\n"));
}

} // namespace

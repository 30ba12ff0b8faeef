/*
 * Exercises picture cells in the spreadsheet editor, running each parameterized case once against
 * cloud storage and once against the device folder. The fixture chooses the backend and registers
 * a scripted file picker in the app's scope before any editor opens, so every pick goes through
 * that script. Uploads are observed through SheetPictureUploads, whose status is keyed by row id
 * and column id rather than by grid position. SheetPictureLoader turns a cell's text into a
 * thumbnail and is checked for which texts decode, its retry after a failure and its cap on
 * parallel network fetches. A few plain tests build the model or loader alone, with a held fake
 * server, an injected clock or a throwing store, to reach cases the editor hides.
 */
#include "excel_view/excel_fixture.h"

#include "controller/sheet_picture_uploads.h"
#include "model/sheet/sheet_model.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "utils/app_exception.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/image_options_dialog.h"
#include "widgets/excel/image_preview_dialog.h"
#include "widgets/excel/image_url_dialog.h"
#include "widgets/excel/sheet_grid.h"
#include "widgets/excel/sheet_picture_loader.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/single_line_edit.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using Status = SheetPictureUploads::Status;

// Encodes a 64x48 image of one colour into memory in the given format. Several checks compare a
// stored copy with a second call, so they rely on equal arguments giving equal bytes.
QByteArray pictureBytes(const char *format, QColor colour = Qt::red)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Keeps the options in dialog order, so a comparison checks their order as well as their labels.
QStringList optionLabels(const ImageOptionsDialog *dialog)
{
    QStringList labels;
    for (const QAbstractButton *option : dialog->options())
        labels.append(option->text());
    return labels;
}

// An editor over a sheet with a picture column "Photo" beside a text
// column, the scripted file picker in the app's scope.
class PictureCellsTest : public ExcelFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override
    {
        // The backend has to be set before the picker is registered and before any sheet is stored
        // or opened.
        useBackend(GetParam());
        // The provider hands out the fixture's own picker each time it is called. The scope does
        // not own it, and it lives as long as the fixture.
        FakeFileDialogs *picker = &dialogs;
        scope.provideUnowned<FileDialogs>([picker] { return picker; });
    }

    // The default rows are two empty quoted cells, giving rows 0 and 1 with nothing in Photo. The
    // header gives each column as name|type.
    DesktopExcelViewer *openPictureSheet(const QByteArray &rows = "\"\"\n\"\"\n")
    {
        // The sheet is stored under the folder for "Scans" before the editor opens it, so the
        // editor loads it from the chosen backend.
        putSheet(GetParam(), folderOf(QStringLiteral("Scans")), QByteArray("Photo|image,Note|text\n") + rows);
        DesktopExcelViewer *editor = openEditor(QStringLiteral("Scans"));
        // Guards the rest of the test against a header that was not read as an image column.
        EXPECT_EQ(editor->model().column(0).type, ColumnType::image);
        return editor;
    }

    void click(DesktopExcelViewer *editor, int row, int column, QPoint offset = QPoint())
    {
        SheetGrid *grid = editor->grid();
        // visualRect is in viewport coordinates, which is why the click goes to the viewport. The
        // offset moves the click away from the centre.
        const QRect cell = grid->visualRect(grid->gridIndex(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center() + offset);
    }

    void rightClick(DesktopExcelViewer *editor, int row, int column)
    {
        SheetGrid *grid = editor->grid();
        const QPoint at = grid->visualRect(grid->gridIndex(row, column)).center();
        // A context-menu event carries both the local and the global position. sendEvent delivers
        // it synchronously, so the options are requested before this returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }

    Status statusAt(DesktopExcelViewer *editor, int row, int column) const
    {
        // Indices are turned into the model's stable ids first, because uploads are tracked by id.
        return editor->uploads().status(editor->model().rowId(row), editor->model().columnId(column)).status;
    }

    // Scripted answers to the next file-picker call. Each test queues an answer, a failure or a
    // cancel before it picks.
    FakeFileDialogs dialogs;
    // Holds the source files to pick; it is removed with the fixture.
    QTemporaryDir pictures;
};

// Every TEST_P of this suite runs once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, PictureCellsTest, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

// A picked PNG lands in "images/" under a ".jpg" name, bytes unchanged, and
// its address shows as a thumbnail (on the device a "file://" reference
// whose folder holds spaces).
TEST_P(PictureCellsTest, APickedPictureIsStoredUnderImagesAndShownInItsCell)
{
    DesktopExcelViewer *editor = openPictureSheet();
    const QString file = pictures.filePath(QStringLiteral("my scans #1/knee 50%.png"));
    writeFile(file, pictureBytes("PNG"));
    dialogs.answer({file});

    (void)editor->_pickImage(1, 0);
    // The cell's text becomes the stored picture's address once the upload ends. Waiting on it
    // avoids depending on upload timing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->model().text(1, 0).isEmpty(); }, 10000));
    EXPECT_EQ(statusAt(editor, 1, 0), Status::completed);
    ASSERT_EQ(dialogs.calls().size(), 1);
    // The picker's first filter group must offer exactly these six extensions, in this order.
    EXPECT_EQ(dialogs.calls()[0].groups.at(0).extensions,
              QStringList({"bmp", "gif", "jpeg", "jpg", "png", "webp"}));

    const QString address = editor->model().text(1, 0);
    const QString imagesFolder = folderOf(QStringLiteral("Scans")) + QStringLiteral("/images");
    if (GetParam() == StorageBackend::device) {
        ASSERT_TRUE(address.startsWith(QStringLiteral("file://")));
        const QStringList stored = QDir(localPath(imagesFolder)).entryList(QDir::Files);
        ASSERT_EQ(stored.size(), 1);
        // The stored name is "img_", thirteen digits and ".jpg", whatever the source's name or
        // format was.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^img_\\d{13}\\.jpg$")).match(stored[0]).hasMatch())
            << stored[0].toStdString();
        QFile copy(localPath(imagesFolder + QLatin1Char('/') + stored[0]));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), pictureBytes("PNG"));
    } else {
        bool found = false;
        // Walks every stored object, because the generated name cannot be known in advance.
        for (const auto &[name, object] : storage.tree()) {
            const QString path = QString::fromStdString(name);
            if (path.startsWith(imagesFolder + QStringLiteral("/img_")) && path.endsWith(QStringLiteral(".jpg"))) {
                found = true;
                EXPECT_EQ(QByteArray::fromStdString(object.bytes), pictureBytes("PNG"));
                // The content type follows the real bytes (PNG), even though the name ends in
                // ".jpg".
                EXPECT_EQ(object.contentType, "image/png");
            }
        }
        EXPECT_TRUE(found);
    }
    if (GetParam() == StorageBackend::device) {
        SheetPictureLoader &loader = SheetPictureLoader::shared();
        // The first thumbnailState call starts the load; waiting for it to leave loading gives its
        // outcome.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbnailState(address) != SheetPictureLoader::State::loading; }, 10000));
        EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::loaded);
        // The 64x48 picture becomes a 100x100 thumbnail.
        EXPECT_EQ(loader.thumbnail(address).size(), QSize(100, 100));
    }
    // After completed, the cell's status returns to idle on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusAt(editor, 1, 0) == Status::idle; }, 5000));
}

TEST_P(PictureCellsTest, APickerThatFailsTellsTheDoctorAndUploadsNothing)
{
    DesktopExcelViewer *editor = openPictureSheet();
    // The next pick fails with this message. The user sees only the generic snack bar text, not
    // the message.
    dialogs.fail(QStringLiteral("no portal"));
    (void)editor->_pickImage(0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snackBarText() == QStringLiteral("Error selecting image"); }, 5000))
        << snackBarText().toStdString();
    EXPECT_EQ(snackBarKind(), SnackBar::Kind::failure);
    EXPECT_EQ(statusAt(editor, 0, 0), Status::idle);
    // After a cancel, the status is read right away: the scripted picker answers synchronously, so
    // an upload would already show.
    dialogs.cancel();
    // The scripted picker answers at once: an upload would be running now.
    (void)editor->_pickImage(0, 0);
    EXPECT_EQ(statusAt(editor, 0, 0), Status::idle);
    EXPECT_TRUE(editor->model().text(0, 0).isEmpty());
}

// Clicks: an empty cell offers the options, a filled one previews, a
// right-click always offers the options; nothing while uploading.
TEST_P(PictureCellsTest, ClicksOpenTheOptionsOrThePreview)
{
    // Row 0 is empty and row 1 holds text that is not a picture.
    DesktopExcelViewer *editor = openPictureSheet("\"\"\nnot a picture\n");
    click(editor, 0, 0);
    auto *options = waitForTop<ImageOptionsDialog>();
    ASSERT_TRUE(options);
    EXPECT_EQ(optionLabels(options), QStringList({"Choose from Computer", "Enter Image URL"}));
    options->cancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == editor; }, 5000));

    click(editor, 1, 0);
    auto *preview = waitForTop<ImagePreviewDialog>();
    ASSERT_TRUE(preview);
    // The caption numbers rows from one, so index 1 shows as "Row 2".
    EXPECT_EQ(preview->caption(), QStringLiteral("Photo - Row 2"));
    // The preview tries to load "not a picture" and reports a failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->hasFailed(); }, 5000));
    preview->closeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == editor; }, 5000));

    rightClick(editor, 1, 0);
    options = waitForTop<ImageOptionsDialog>();
    ASSERT_TRUE(options);
    EXPECT_EQ(optionLabels(options), QStringList({"View Image", "Choose from Computer", "Enter Image URL", "Remove Image"}));
    // The last option of a filled cell is "Remove Image", which empties the cell without opening
    // another screen.
    options->options().last()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->model().text(1, 0).isEmpty(); }, 5000));
    EXPECT_EQ(topScreen(), editor);
    EXPECT_EQ(statusAt(editor, 1, 0), Status::idle);

    // A text cell beside it opens its field, not the options.
    click(editor, 0, 1);
    // Lets any dialog the click would open appear before the top screen is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(topScreen(), editor);
}

TEST_P(PictureCellsTest, TheAddressDialogStoresTheTrimmedTextAndThePreviewRemovesIt)
{
    DesktopExcelViewer *editor = openPictureSheet("old text\n");
    editor->_showImageUrlDialog(0, 0);
    auto *dialog = waitForTop<ImageUrlDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("old text"));
    // Spaces and the tab around the address are trimmed before it is stored. The ".invalid" domain
    // never resolves, so nothing is fetched.
    dialog->field()->setText(QStringLiteral("  https://pictures.invalid/knee.jpg \t"));
    dialog->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->model().text(0, 0) != QStringLiteral("old text"); }, 5000));
    EXPECT_EQ(editor->model().text(0, 0), QStringLiteral("https://pictures.invalid/knee.jpg"));

    editor->_showImagePreview(editor->model().text(0, 0), 0, 0);
    auto *preview = waitForTop<ImagePreviewDialog>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->caption(), QStringLiteral("Photo - Row 1"));
    preview->removeButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->model().text(0, 0).isEmpty(); }, 5000));
}

// Leaving while a picture uploads asks first; "Save & Exit" saves the sheet
// without the picture, and the late answer writes nothing.
TEST(PictureCellsLeaving, LeavingDuringAnUploadAsksAndSavesWithoutThePicture)
{
    // Not parameterized: only the cloud backend lets the upload's request be held.
    struct Fixture : ExcelFixture {} f;
    f.useBackend(StorageBackend::cloud);
    FakeFileDialogs picker;
    f.scope.provideUnowned<FileDialogs>([&picker] { return &picker; });
    f.putSheet(StorageBackend::cloud, f.folderOf(QStringLiteral("Scans")), "Photo|image\n\"\"\n");
    DesktopExcelViewer *editor = f.openEditor(QStringLiteral("Scans"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.jpg"));
    DriveServices::writeFile(file, pictureBytes("JPEG"));
    LogCapture log;

    // Holds each POST to an object path, so the picture's upload stays in flight until it is
    // released.
    f.storage.addFault({.method = "POST", .pathPattern = ".*/o", .hold = true});
    (void)editor->_uploadImageInBackground(0, 0, file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.storage.heldCount() == 1; }, 10000));
    EXPECT_TRUE(editor->hasUploadsRunning());

    editor->topBar()->backButton()->click();
    auto *question = f.waitForTop<ConfirmDialog>();
    ASSERT_TRUE(question);
    // Cancelling keeps the editor open, with the upload still running.
    question->cancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.topScreen() == editor; }, 5000));

    editor->topBar()->backButton()->click();
    question = f.waitForTop<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Save & Exit"));
    // Faults are cleared before confirming, so the sheet's own save is not held as well.
    f.storage.clearFaults();
    question->confirmButton()->click();
    // The sheet's save is held behind the picture's upload no longer.
    f.storage.releaseHeld();
    ASSERT_TRUE(f.waitClosed());
    // "none" stands in when no sheet is stored, so the startsWith check fails with a readable
    // message.
    const QByteArray saved = f.storedSheet(StorageBackend::cloud, f.folderOf(QStringLiteral("Scans"))).value_or("none");
    EXPECT_TRUE(saved.startsWith("Photo|image\n")) << saved.toStdString();
    // The sheet was saved before the picture's address existed, so it holds no address.
    EXPECT_FALSE(saved.contains("http")) << saved.toStdString();
    // The picture still reaches the folder; nothing refers to it.
    const auto pictureStored = [&] {
        for (const auto &[name, object] : f.storage.tree()) {
            if (QString::fromStdString(name).contains(QStringLiteral("/images/img_")))
                return true;
        }
        return false;
    };
    // The upload has ended once it has logged the picture's address.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.linesContaining(QStringLiteral("Download URL:")).isEmpty(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pictureStored());
    // The late upload completes but does not rewrite the saved sheet.
    EXPECT_EQ(f.storedSheet(StorageBackend::cloud, f.folderOf(QStringLiteral("Scans"))), saved);
}

// An upload's failure goes to the console on one line, whatever the names
// in its text hold.
TEST(PictureUploadLog, AFailureIsOneLineWithItsNamesEscaped)
{
    SheetModel sheet;
    sheet.setContent({{{"Photo", ColumnType::image}}, {{""}}});
    // The co_return makes this lambda a coroutine. The throw is therefore kept in the task and
    // raised when the upload awaits it, not when store is called.
    const SheetPictureUploads::StoreImage store = [](QString, QString) -> QCoro::Task<std::optional<QString>> {
        throw AppException(QStringLiteral("Cannot read \"x\n\x1b.jpg\""));
        co_return std::nullopt;
    };
    SheetPictureUploads uploads(sheet, QStringLiteral("42/Anna"), store);
    LogCapture log;

    // The path holds a newline and an escape byte, which must not break the log line.
    runTask(uploads.upload(sheet.rowId(0), sheet.columnId(0), QStringLiteral("/pictures/x\n\x1b.jpg")));

    // Each control character is written as its escape sequence, so the failure stays on one line
    // after the "default: " category.
    EXPECT_EQ(log.linesContaining(QStringLiteral("Error uploading image")),
              QStringList{QStringLiteral("default: Error uploading image: Exception: Cannot read \"x\\n\\x1b.jpg\"")});
    EXPECT_EQ(uploads.status(sheet.rowId(0), sheet.columnId(0)).status, Status::failed);
}

// Which texts make a thumbnail: only what the image decoder reads, from
// the file a "file://" reference names as it stands, or from a server on
// this machine.
TEST(SheetPictureLoaderTest, OnlyDecodablePicturesBecomeThumbnails)
{
    QTemporaryDir dir;
    // "%20" is kept literally in the folder name. The final check shows that localPath does no
    // percent-decoding.
    const QString odd = dir.filePath(QStringLiteral("a b#c%20d/pic 1.png"));
    DriveServices::writeFile(odd, pictureBytes("PNG"));
    const QString jpegAsPng = dir.filePath(QStringLiteral("photo.png"));
    // JPEG bytes under a ".png" name still load, so the decoder goes by content, not extension.
    DriveServices::writeFile(jpegAsPng, pictureBytes("JPEG"));
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    DriveServices::writeFile(text, "not a picture");

    FakeHttpServer server;
    server.route("GET", "/pic.png", [](const httplib::Request &, httplib::Response &response) {
        const QByteArray bytes = pictureBytes("PNG", Qt::blue);
        response.set_content(bytes.toStdString(), "image/png");
    });
    server.route("GET", "/page", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<html></html>", "text/html");
    });
    server.start();

    const struct {
        QString address;
        SheetPictureLoader::State expected;
    } cases[] = {
        {QStringLiteral("file://") + odd, SheetPictureLoader::State::loaded},
        {QStringLiteral("file://") + jpegAsPng, SheetPictureLoader::State::loaded},
        {QStringLiteral("file://") + text, SheetPictureLoader::State::failed},
        {QStringLiteral("file://") + dir.filePath(QStringLiteral("missing.png")), SheetPictureLoader::State::failed},
        {odd, SheetPictureLoader::State::failed},
        {QStringLiteral("Knee, left"), SheetPictureLoader::State::failed},
        {server.origin() + QStringLiteral("/pic.png"), SheetPictureLoader::State::loaded},
        {server.origin() + QStringLiteral("/page"), SheetPictureLoader::State::failed},
        {server.origin() + QStringLiteral("/missing.png"), SheetPictureLoader::State::failed},
        // Plain http elsewhere is never fetched.
        {QStringLiteral("http://pictures.invalid/x.png"), SheetPictureLoader::State::failed},
    };
    // The extra parentheses make this an object definition rather than a function declaration.
    SheetPictureLoader loader((QTemporaryDir().path()));
    // Every load is started before any wait, so they run side by side.
    for (const auto &item : cases)
        (void)loader.thumbnailState(item.address);
    for (const auto &item : cases) {
        // Labels any failure below with the address being checked.
        SCOPED_TRACE(item.address.toStdString());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return loader.thumbnailState(item.address) != SheetPictureLoader::State::loading; }, 10000));
        EXPECT_EQ(loader.thumbnailState(item.address), item.expected);
        if (item.expected == SheetPictureLoader::State::loaded) {
            EXPECT_EQ(loader.thumbnail(item.address).size(), QSize(100, 100));
        }
    }
    EXPECT_EQ(SheetPictureLoader::localPath(QStringLiteral("file://") + odd), odd);
}

// A failed thumbnail is tried again when it is asked for once a minute has
// passed since it failed, and not before.
TEST(SheetPictureLoaderTest, AFailedThumbnailIsTriedAgainAMinuteLater)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copied later.png"));
    const QString address = QStringLiteral("file://") + file;
    // A clock the test moves by hand. It stays fixed while a load settles, so a failure is
    // recorded at the current value of now.
    qint64 now = 5'000;
    SheetPictureLoader loader(QString(), nullptr, [&now] { return now; });
    const auto settled = [&] {
        return QTest::qWaitFor([&] { return loader.thumbnailState(address) != SheetPictureLoader::State::loading; },
                               10000);
    };
    // The file does not exist yet, so the first load fails at 5000 ms.
    ASSERT_TRUE(settled());
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::failed);

    // A minute on, still missing: it fails again, and that failure counts.
    now += SheetPictureLoader::retryAfterMs;
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::loading);
    ASSERT_TRUE(settled());
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::failed);

    DriveServices::writeFile(file, pictureBytes("PNG"));
    // The second failure happened at 5000 + retryAfterMs. One millisecond short of another
    // retryAfterMs, the old failure stands even though the file now exists.
    now += SheetPictureLoader::retryAfterMs - 1;
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::failed);
    now += 1;
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::loading);
    ASSERT_TRUE(settled());
    EXPECT_EQ(loader.thumbnailState(address), SheetPictureLoader::State::loaded);
    EXPECT_EQ(loader.thumbnail(address).size(), QSize(100, 100));
}

TEST(SheetPictureLoaderTest, NetworkPicturesLoadAFewAtATime)
{
    FakeHttpServer server;
    server.route("GET", "/pic/.*", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(pictureBytes("PNG").toStdString(), "image/png");
    });
    // Every picture request is held, so the count of held requests shows how many fetches run at
    // once.
    server.addFault({.method = "GET", .pathPattern = "/pic/.*", .hold = true});
    server.start();
    SheetPictureLoader loader((QString()));
    QStringList addresses;
    for (int i = 0; i < 7; ++i) {
        addresses.append(server.origin() + QStringLiteral("/pic/%1.png").arg(i));
        (void)loader.thumbnailState(addresses.last());
    }
    // Seven loads are asked for, but only maxNetworkLoads reach the server while the first ones
    // are held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == SheetPictureLoader::maxNetworkLoads; }, 10000));
    // Faults are cleared before release, so the queued loads that start next are not held.
    server.clearFaults();
    server.releaseHeld();
    for (const QString &address : addresses) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbnailState(address) == SheetPictureLoader::State::loaded; },
                                    5000));
    }
    // Each address is fetched exactly once, whether it started at once or waited its turn.
    EXPECT_EQ(server.requestCount(), 7u);
    EXPECT_LE(server.maxInFlight(), SheetPictureLoader::maxNetworkLoads);
}

} // namespace

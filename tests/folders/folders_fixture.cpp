/*
 * Implements the helpers of the FoldersTest fixture, which all work through its shared
 * DriveProvider `drive`, fake `storage` and `database`, and shown `window`. Paths come from
 * `record()`, the doctor id followed by "/Anna", so folders, listings and checks agree on one
 * tree. The click helpers first wait for layout or unfolding to settle, then click in window
 * coordinates. The inspection helpers read the fake cloud's request log and database, or the
 * device files, without going through the provider.
 */
#include "folders/folders_fixture.h"

#include "controller/storage_layout.h"
#include "framework/page_route.h"
#include "framework/route.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/folder_list_model.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_selection_bar.h"
#include "support/run_task.h"
#include "support/wait_bounds.h"
#include "widgets/snack_bar.h"
#include "widgets/toast.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Walks `root` recursively, hidden files included, and keys each file by its path relative to
// `root`. Directories themselves are not listed.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened fails the test, but it is still recorded, with empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(QDir(root).relativeFilePath(path), file.readAll());
    }
    return files;
}

DifferingFilesQuestion notAsked()
{
    // If the download ever asks about differing files, the coroutine fails the test naming them
    // and answers cancel, so the download stops.
    return [](QStringList files) -> QCoro::Task<DifferingFiles> {
        ADD_FAILURE() << "asked about differing files: " << files.join(QStringLiteral(", ")).toStdString();
        co_return DifferingFiles::cancel;
    };
}

FoldersTest::FoldersTest()
{
    FakeFileDialogs *dialogs = &fileDialogs;
    // The lambda hands out the fixture's own fileDialogs member, which lives as long as the
    // fixture.
    scope.provideUnowned<FileDialogs>([dialogs] { return dialogs; });
}

void FoldersTest::useDeviceWithoutRoot()
{
    // A copy of the services with appSupportDir cleared leaves the provider with no folder for its
    // device root.
    DriveProvider::Services withoutFolder = services();
    withoutFolder.appSupportDir.clear();
    drive = std::make_unique<DriveProvider>(withoutFolder);
    DriveProvider *bare = drive.get();
    // The new provider replaces `drive` and is registered again, so anything looking it up gets
    // this one. The backend is switched only after that.
    scope.provideUnowned<DriveProvider>([bare] { return bare; });
    drive->setBackend(StorageBackend::device);
}

QString FoldersTest::record() const
{
    // With doctor id 7, this gives "7/Anna", and folderPath("Scans") gives "7/Anna/Scans".
    return QString::number(doctorId) + QStringLiteral("/Anna");
}

QString FoldersTest::folderPath(const QString &name) const
{
    return record() + QLatin1Char('/') + name;
}

void FoldersTest::makeFolder(const QString &name, const QString &colour, const QDateTime &date)
{
    // Runs createFolder to completion. By default the folder is #8f8f8f and dated 5 Mar 2024,
    // 9:30.
    runTask(drive->createFolder(date, record(), colour, name));
}

DesktopPatientsDetailsFolder *FoldersTest::showPage()
{
    // Sets page 11 and the record's folder files before the page is built, as the home page does.
    drive->updatePage(11, record(), QStringLiteral("Anna"));
    drive->updateFolderFiles(record(), QStringLiteral("Anna"));
    auto *page = new DesktopPatientsDetailsFolder;
    (void)window.navigator->push(new PageRoute(page));
    // The page starts its listing from the event loop, once it is shown.
    QCoreApplication::processEvents();
    // The processEvents call lets the page start its listing, which waitForListing then waits out.
    waitForListing(page);
    return page;
}

void FoldersTest::waitForListing(DesktopPatientsDetailsFolder *page)
{
    // Waits up to workTimeoutMs for all three at once: the provider is not loading, placeholders
    // are gone, and the page's folders match the list model's.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !drive->isLoading() && page->content() != DesktopPatientsDetailsFolder::Content::placeholders
                && page->folders() == page->list()->folderModel()->folders();
        },
        workTimeoutMs));
    // Drains events queued by the last update before the caller acts.
    QCoreApplication::processEvents();
}

QWidget *FoldersTest::topScreen() const
{
    // Gives nullptr when no route is on the stack.
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}

void FoldersTest::click(QWidget *widget)
{
    // A dialog just pushed, or a bar that just grew, is placed by a layout
    // that runs later: until then the click would land on what lies there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isUncovered(widget); }, workTimeoutMs));
    // Clicks the widget's centre, mapped into the window's coordinates.
    window.click(widget->mapTo(&window.window, widget->rect().center()));
}

void FoldersTest::clickBar(DesktopPatientsDetailsFolder *page, QWidget *button)
{
    FolderSelectionBar *bar = page->selectionBar();
    // The bar reaches its height before the page lays out again: until then
    // the table header still covers its lower part.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() == FolderSelectionBar::barHeight; }, workTimeoutMs));
    click(button);
}

void FoldersTest::clickRow(DesktopPatientsDetailsFolder *page, int row, ModernFolderCard::Target target)
{
    FolderListView *list = page->list();
    const QRect item = list->visualRect(list->model()->index(row, 0));
    // Splits the row's rectangle into its parts. `none` clicks the whole box, and `row` clicks the
    // name.
    const ModernFolderCard::Geometry g = ModernFolderCard::geometry(item);
    QRectF part = g.box;
    switch (target) {
    case ModernFolderCard::Target::checkbox:
        part = g.checkbox;
        break;
    case ModernFolderCard::Target::edit:
        part = g.edit;
        break;
    case ModernFolderCard::Target::remove:
        part = g.remove;
        break;
    case ModernFolderCard::Target::row:
        part = g.name;
        break;
    case ModernFolderCard::Target::none:
        break;
    }
    window.click(list->viewport()->mapTo(&window.window, part.center().toPoint()));
}

int FoldersTest::cloudListings() const
{
    // Counts GET requests to an object listing ("/o") whose prefix is exactly the record followed
    // by a slash, e.g. "7/Anna/".
    const std::string prefix = record().toStdString() + "/";
    int count = 0;
    for (const RecordedRequest &request : storage.requests()) {
        if (request.method == "GET" && request.path.ends_with("/o") && request.params.count("prefix")
            && request.params.find("prefix")->second == prefix)
            ++count;
    }
    return count;
}

QString FoldersTest::snackBarText() const
{
    SnackBar *bar = SnackBar::current(&window.window);
    // Gives an empty string when no snack bar is shown.
    return bar ? bar->text() : QString();
}

QStringList FoldersTest::toastMessages() const
{
    QStringList messages;
    // Each toast's message is trimmed before it is compared.
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        messages.append(toast->content().message.trimmed());
    return messages;
}

bool FoldersTest::folderExists(StorageBackend backend, const QString &name) const
{
    // On the cloud, a folder exists when its marker object does. On the device, its directory must
    // exist.
    if (backend == StorageBackend::cloud)
        return storage.contains(StorageLayout::markerPath(folderPath(name)).toStdString());
    return QFileInfo(localPath(folderPath(name))).isDir();
}

QString FoldersTest::storedColour(StorageBackend backend, const QString &name) const
{
    nlohmann::ordered_json metadata;
    if (backend == StorageBackend::cloud) {
        metadata = database.value(StorageLayout::folderIndexNode(folderPath(name)).toStdString());
    } else {
        QFile file(localPath(folderPath(name)) + QStringLiteral("/.meta.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Parsing with exceptions off yields a discarded value on bad JSON. That value is no
        // object, so it falls through to an empty result.
        metadata = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    }
    // Gives an empty string when the metadata are not an object, or when folderColor is missing or
    // not a string.
    if (!metadata.is_object() || !metadata.contains("folderColor") || !metadata["folderColor"].is_string())
        return QString();
    return QString::fromStdString(metadata["folderColor"].get<std::string>());
}

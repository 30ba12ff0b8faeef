/*
 * Builds and drives the files page for the page tests. The constructor registers the fixture's own
 * fake dialogs, recording opener and snack bar sink with the scope as pointers to its members, so
 * they live as long as the test. Every path is composed as doctor id, then "Anna", then "Scans".
 * showPage sets up the drive, pushes the page and blocks until the first listing reaches the list
 * model. The click helpers wait until their target is uncovered or laid out before pressing at its
 * centre, so a press never lands on whatever was drawn there before.
 */
#include "files/files_fixture.h"

#include "framework/page_route.h"
#include "framework/route.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/file_list_model.h"
#include "view/details/file_list_view.h"
#include "view/details/folder_selection_bar.h"
#include "support/wait_bounds.h"
#include "widgets/snack_bar.h"
#include "widgets/toast.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Each lambda captures a plain pointer to a member rather than the fixture itself.
FilesTest::FilesTest()
{
    FakeFileDialogs *dialogs = &fileDialogs;
    scope.provideUnowned<FileDialogs>([dialogs] { return dialogs; });
    FakeFileOpener *files = &opener;
    scope.provideUnowned<FileOpener>([files] { return files; });
    SnackBarSink *sink = &snackBars;
    scope.provideUnowned<SnackBarSink>([sink] { return sink; });
}

QString FilesTest::record() const
{
    return QString::number(doctorId) + QStringLiteral("/Anna");
}

QString FilesTest::folder() const
{
    return record() + QStringLiteral("/Scans");
}

QString FilesTest::filePath(const QString &name) const
{
    return folder() + QLatin1Char('/') + name;
}

void FilesTest::putFile(const QString &name, const QByteArray &bytes)
{
    put(backend, filePath(name), bytes);
}

// On the cloud backend the fake storage is checked for the object key. On the device backend the
// local path must be a regular file, so a folder standing in its place counts as not stored.
bool FilesTest::isStored(const QString &name) const
{
    if (backend == StorageBackend::cloud)
        return storage.contains(filePath(name).toStdString());
    return QFileInfo(localPath(filePath(name))).isFile();
}

QString FilesTest::outsidePath(const QString &name) const
{
    return QDir(outside.path()).filePath(name);
}

// On the device backend the sub-folder is created first, so the listing finds a directory even
// before any file is put.
DesktopPatientsDetailsFiles *FilesTest::showPage()
{
    if (backend == StorageBackend::device)
        QDir().mkpath(localPath(folder()));
    drive->updatePage(11, record(), QStringLiteral("Anna"));
    drive->updateFolderFiles(record(), QStringLiteral("Anna"));
    drive->updatePage(12, folder(), QStringLiteral("Scans"));
    auto *page = new DesktopPatientsDetailsFiles;
    (void)window.navigator->push(new PageRoute(page));
    // Processing events lets the push and the first requests start before the blocking wait.
    QCoreApplication::processEvents();
    waitForListing(page);
    return page;
}

void FilesTest::waitForListing(DesktopPatientsDetailsFiles *page)
{
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // All four conditions must hold at once: the drive has a listing, it has stopped
            // loading, the page has left its placeholders, and the files the page means to show
            // are the ones its model holds. Without the last check, a test reading rows right
            // afterwards could see a stale model.
            return drive->fileList() && !drive->isLoading()
                && page->content() != DesktopPatientsDetailsFiles::Content::placeholders
                && page->shownFiles() == page->list()->fileModel()->files();
        },
        workTimeoutMs));
    QCoreApplication::processEvents();
}

QStringList FilesTest::rowNames(DesktopPatientsDetailsFiles *page) const
{
    QStringList names;
    for (const StorageItem &file : page->list()->fileModel()->files())
        names.append(file.name);
    return names;
}

// When the name is not listed, this records a failure naming it and returns -1, which is not a
// valid row.
int FilesTest::rowOf(DesktopPatientsDetailsFiles *page, const QString &name) const
{
    const int row = int(rowNames(page).indexOf(name));
    EXPECT_GE(row, 0) << name.toStdString();
    return row;
}

// Null when nothing is on the navigator.
QWidget *FilesTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}

void FilesTest::click(QWidget *widget)
{
    // A dialog just pushed, or a bar that just grew, is placed by a layout
    // that runs later: until then the click would land on what lies there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isUncovered(widget); }, workTimeoutMs));
    window.click(widget->mapTo(&window.window, widget->rect().center()));
}

void FilesTest::clickBar(DesktopPatientsDetailsFiles *page, QWidget *button)
{
    FolderSelectionBar *bar = page->selectionBar();
    // The bar reaches its height before the page lays out again: until then
    // the table header still covers its lower part.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->height() == FolderSelectionBar::barHeight; }, workTimeoutMs));
    click(button);
}

void FilesTest::clickRow(DesktopPatientsDetailsFiles *page, int row, ModernFileCard::Target target)
{
    FileListView *list = page->list();
    const QRect item = list->visualRect(list->model()->index(row, 0));
    const ModernFileCard::Geometry g = ModernFileCard::geometry(item);
    // The press lands at the centre of one part of the card. That part is computed by the card's
    // own geometry from the row's visual rect, so it matches where the control is painted. The row
    // and none targets both use the name area.
    QRectF part = g.name;
    switch (target) {
    case ModernFileCard::Target::checkbox:
        part = g.checkbox;
        break;
    case ModernFileCard::Target::download:
        part = g.download;
        break;
    case ModernFileCard::Target::rename:
        part = g.rename;
        break;
    case ModernFileCard::Target::remove:
        part = g.remove;
        break;
    case ModernFileCard::Target::row:
    case ModernFileCard::Target::none:
        break;
    }
    // The card geometry is in viewport coordinates, so it is mapped from the viewport to the
    // window before the click.
    window.click(list->viewport()->mapTo(&window.window, part.center().toPoint()));
}

QStringList FilesTest::takeSnackBars()
{
    QCoreApplication::processEvents();
    QStringList texts;
    while (SnackBar *bar = SnackBar::current(&window.window)) {
        texts.append(bar->text());
        // The next one in the queue shows as this one goes.
        delete bar;
        QCoreApplication::processEvents();
    }
    return texts;
}

// Reads every toast still alive on the overlay without removing any, so messages from earlier
// actions can still appear in the result.
QStringList FilesTest::toastMessages() const
{
    QStringList messages;
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        messages.append(toast->content().message.trimmed());
    return messages;
}

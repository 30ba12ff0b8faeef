/*
 * Builds the list of screenshots for the files page of one sub-folder. Each entry pairs a name and
 * window size with a factory that makes the screen, and most entries add an action that puts the
 * screen into a state. Every factory makes a FilesScene on the heap, may fill its device folder
 * with files, and passes it to pageOver. pageOver points the drive at the folder and shows the
 * main view in a new Navigator, which deletes the scene when it is destroyed. Each action first
 * waits in pageIn for the list to hold files, then finds rows by file name to hover, select,
 * search or open dialogs.
 */
#include "support/folder_files_screen_catalog.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "platform/preferences.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"
#include "support/home_services.h"
#include "view/details/desktop_patients_details_files.h"
#include "view/details/file_list_model.h"
#include "view/details/file_list_view.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/modern_file_card.h"
#include "view/details/update_file_name.h"
#include "view/main/desktop_main_view.h"
#include "widgets/search_bar.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// The window size for every shot here except the two narrower ones.
constexpr QSize filesWindow{1280, 1080};

// The services of one sub-folder, "Anna Lopez/Blood tests", with its file
// dialogs and opener; they live as long as the navigator that shows them.
struct FilesScene {
    HomeServices services;
    FakeFileDialogs dialogs;
    FakeFileOpener opener;

    // The scope gets only the fakes' addresses, not ownership, so the scene must outlive any
    // screen that asks for them. The sub-folder is made here so that it exists on the device even
    // when seedFiles puts nothing in it, as in the empty shot.
    FilesScene()
    {
        FakeFileDialogs *fake = &dialogs;
        services.scope.provideUnowned<FileDialogs>([fake] { return fake; });
        FakeFileOpener *files = &opener;
        services.scope.provideUnowned<FileOpener>([files] { return files; });
        // The main view keeps the device backend it is shown in.
        prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
        services.useBackend(StorageBackend::device);
        QDir().mkpath(services.localPath(folder()));
    }

    // These paths are relative to the device root: the doctor id first, then the record. localPath
    // turns them into paths on disk.
    QString record() const { return QString::number(services.doctorId) + QStringLiteral("/Anna Lopez"); }
    QString folder() const { return record() + QStringLiteral("/Blood tests"); }
};

// Paints a 640 by 480 diagonal gradient from `from` to `to` with a light ellipse in the middle, so
// the two saved pictures differ only in colour.
QImage picture(QColor from, QColor to)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 480);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(0xE2, 0xE8, 0xF0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(320, 240), 130, 180);
    return image;
}

// Fixes the sizes and dates that the list shows. Each file is stamped with its date at 10:00 as
// its modification time. A file that cannot be opened is skipped without a message, and a failed
// stamp leaves the file's current time.
void seedFiles(FilesScene &scene)
{
    const struct {
        const char *name;
        qint64 size;
        QDate date;
    } files[] = {
        {"Complete blood count.pdf", 248'312, QDate(2025, 3, 5)},
        {"Lipid panel 2025.xlsx", 18'944, QDate(2025, 2, 11)},
        {"Referral letter to the cardiology department of the city hospital.docx", 40'211, QDate(2025, 1, 20)},
        {"Consultation.mp3", 5'431'224, QDate(2024, 12, 2)},
        {"Echocardiogram.mp4", 48'220'160, QDate(2024, 11, 18)},
        {"Lab slides.pptx", 1'204'512, QDate(2024, 10, 9)},
        {"README", 812, QDate(2024, 9, 30)},
    };
    const QString folder = scene.services.localPath(scene.folder());
    for (const auto &file : files) {
        const QString path = QDir(folder).filePath(QString::fromUtf8(file.name));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            // Resizing the new, empty file fills it with zeros up to the listed size, so no
            // content is written.
            out.resize(file.size);
            out.close();
        }
        QFile stamped(path);
        if (stamped.open(QIODevice::ReadWrite))
            stamped.setFileTime(QDateTime(file.date, QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    const auto savePicture = [&](const char *name, const QImage &image, QDate date) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        image.save(path);
        QFile stamped(path);
        if (stamped.open(QIODevice::ReadWrite))
            stamped.setFileTime(QDateTime(date, QTime(10, 0)), QFileDevice::FileModificationTime);
    };
    savePicture("chest-xray.jpg", picture(QColor(0x1E, 0x29, 0x3B), QColor(0x94, 0xA3, 0xB8)), QDate(2025, 3, 1));
    savePicture("skin-lesion.png", picture(QColor(0x9D, 0x17, 0x4D), QColor(0xFB, 0xCF, 0xE8)), QDate(2025, 2, 2));
}

// A main view on page 12 of the sub-folder.
QWidget *pageOver(QWidget *parent, FilesScene *scene)
{
    // Page 11 holds the record and page 12 the sub-folder, and the record's files are listed
    // between the two calls. All of this happens before the main view is made.
    DriveProvider &drive = *scene->services.drive;
    drive.updatePage(11, scene->record(), QStringLiteral("Anna Lopez"));
    drive.updateFolderFiles(scene->record(), QStringLiteral("Anna Lopez"));
    drive.updatePage(12, scene->folder(), QStringLiteral("Blood tests"));
    auto *navigator = new Navigator(parent);
    QObject::connect(navigator, &QObject::destroyed, [scene] { delete scene; });
    (void)navigator->push(new PageRoute(new DesktopMainView));
    return navigator;
}

QWidget *seededPage(QWidget *parent)
{
    auto *scene = new FilesScene;
    seedFiles(*scene);
    return pageOver(parent, scene);
}

QWidget *emptyPage(QWidget *parent)
{
    return pageOver(parent, new FilesScene);
}

// Polls for up to 5000 ms. On timeout it returns whatever it found last, which may be null or a
// page whose list is still empty.
DesktopPatientsDetailsFiles *pageIn(QWidget *screen)
{
    DesktopPatientsDetailsFiles *page = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            page = screen->findChild<DesktopPatientsDetailsFiles *>();
            // The shots pick rows out of the list, so wait until it shows them.
            return page && page->content() != DesktopPatientsDetailsFiles::Content::placeholders
                   && !page->list()->fileModel()->files().isEmpty();
        },
        5000);
    return page;
}

// Returns the first row with a matching name. A name that is not in the list gives row 0.
int rowOf(DesktopPatientsDetailsFiles *page, const QString &name)
{
    const QList<StorageItem> files = page->list()->fileModel()->files();
    for (int row = 0; row < files.size(); ++row) {
        if (files.at(row).name == name)
            return row;
    }
    return 0;
}

StorageItem fileNamed(DesktopPatientsDetailsFiles *page, const QString &name)
{
    return page->list()->fileModel()->fileAt(rowOf(page, name));
}

// Sends a mouse move with no buttons to the list's viewport, at the centre of the card's rename
// area. The event carries both the viewport point and its global position, as a real pointer move
// would.
void hoverRow(DesktopPatientsDetailsFiles *page, const QString &name)
{
    FileListView *list = page->list();
    const QRect item = list->visualRect(list->model()->index(rowOf(page, name), 0));
    const QPointF at = ModernFileCard::geometry(item).rename.center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
}

void hoverOne(QWidget *screen)
{
    hoverRow(pageIn(screen), QStringLiteral("Lipid panel 2025.xlsx"));
}

// Selects the two files by path through the page, then hovers a third row. The one shot thus shows
// the selection, its bar and a hovered row together.
void selectTwo(QWidget *screen)
{
    DesktopPatientsDetailsFiles *page = pageIn(screen);
    page->_toggleSelection(fileNamed(page, QStringLiteral("Complete blood count.pdf")).path);
    page->_toggleSelection(fileNamed(page, QStringLiteral("chest-xray.jpg")).path);
    hoverRow(page, QStringLiteral("Lipid panel 2025.xlsx"));
}

void searchNothing(QWidget *screen)
{
    // No seeded file name contains this word, which gives the no-results state.
    QTest::keyClicks(pageIn(screen)->searchBar()->editor(), QStringLiteral("ultrasound"));
}

void openRename(QWidget *screen)
{
    DesktopPatientsDetailsFiles *page = pageIn(screen);
    (void)page->_showRenameDialog(fileNamed(page, QStringLiteral("Complete blood count.pdf")));
}

// Events are processed so that the dialog opened by openRename is in the widget tree before the
// search for it. The typed name climbs out of the folder with "../". If no dialog is found, the
// shot shows the dialog as openRename left it.
void openRenameRefused(QWidget *screen)
{
    openRename(screen);
    QCoreApplication::processEvents();
    if (auto *dialog = screen->findChild<UpdateFileName *>()) {
        dialog->nameField()->clear();
        QTest::keyClicks(dialog->nameField(), QStringLiteral("../count"));
    }
}

void openDeleteQuestion(QWidget *screen)
{
    DesktopPatientsDetailsFiles *page = pageIn(screen);
    (void)page->_showDeleteDialog(fileNamed(page, QStringLiteral("README")));
}

// Confirms the question, so the shot records what comes after Delete is pressed.
void openDeleteFile(QWidget *screen)
{
    openDeleteQuestion(screen);
    QCoreApplication::processEvents();
    if (auto *question = screen->findChild<ModernDeleteDialog *>())
        question->deleteButton()->click();
}

// Opens the delete question for the two files that selectTwo selected.
void openBulkDelete(QWidget *screen)
{
    selectTwo(screen);
    (void)pageIn(screen)->_showDeleteSelectedDialog();
}

} // namespace

QList<ScreenShot> folderFilesScreens()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("files-page"), filesWindow, seededPage, {}, 900});
    // The default window and a narrower one: the titles and dates stay whole.
    shots.append({QStringLiteral("files-page-1280x820"), QSize(1280, 820), seededPage, {}, 900});
    shots.append({QStringLiteral("files-page-1100x820"), QSize(1100, 820), seededPage, {}, 900});
    shots.append({QStringLiteral("files-page-hover"), filesWindow, seededPage, hoverOne, 900});
    shots.append({QStringLiteral("files-page-selection"), filesWindow, seededPage, selectTwo, 900});
    shots.append({QStringLiteral("files-page-empty"), filesWindow, emptyPage, {}, 900});
    shots.append({QStringLiteral("files-page-no-results"), filesWindow, seededPage, searchNothing, 900});
    shots.append({QStringLiteral("rename-file"), filesWindow, seededPage, openRename, 900});
    shots.append({QStringLiteral("rename-file-refused"), filesWindow, seededPage, openRenameRefused, 900});
    shots.append({QStringLiteral("delete-file-question"), filesWindow, seededPage, openDeleteQuestion, 900});
    shots.append({QStringLiteral("delete-file"), filesWindow, seededPage, openDeleteFile, 900});
    shots.append({QStringLiteral("delete-files-question"), filesWindow, seededPage, openBulkDelete, 900});
    return shots;
}

/*
 * Builds the list of screenshots for the folders page of one record. Each factory makes a
 * FolderScene on the heap and passes it to pageOver, which points the drive at the record and
 * shows the main view in a new Navigator; the navigator deletes the scene when it is destroyed. A
 * factory either fills the device record through seedFolders, leaves it empty, or uses a cloud
 * backend whose listing answers late. Each action waits in foldersPageIn for the rows, then finds
 * folders by name and drives the page's dialogs, selection, downloads and snack bars.
 */
#include "support/folders_screen_catalog.h"

#include "framework/app_scope.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "platform/preferences.h"
#include "support/fake_file_dialogs.h"
#include "support/home_services.h"
#include "support/run_task.h"
#include "view/details/create_folder.h"
#include "view/details/delete_folder.h"
#include "view/details/desktop_patients_details_folder.h"
#include "view/details/differing_files_dialog.h"
#include "view/details/folder_clash_dialog.h"
#include "view/details/folder_list_model.h"
#include "view/details/folder_list_view.h"
#include "view/details/folder_page_header.h"
#include "view/details/folder_selection_bar.h"
#include "view/details/kit/dialog_button.h"
#include "view/details/kit/modern_button.h"
#include "view/details/kit/modern_delete_dialog.h"
#include "view/details/kit/selection_button.h"
#include "view/details/modern_folder_card.h"
#include "view/main/desktop_main_view.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window size for every shot here except create-folder-narrow.
constexpr QSize foldersWindow{1280, 1080};

// The services of one record, "Anna Lopez", and its file dialogs; they live
// as long as the navigator that shows them.
struct FolderScene {
    HomeServices services;
    FakeFileDialogs dialogs;

    // The fake dialogs are registered by address, not handed over, so the scene must outlive the
    // screen. Unlike FilesScene, this scene sets no backend, so each factory picks one.
    FolderScene()
    {
        FakeFileDialogs *fake = &dialogs;
        services.scope.provideUnowned<FileDialogs>([fake] { return fake; });
    }

    QString record() const { return QString::number(services.doctorId) + QStringLiteral("/Anna Lopez"); }
};

// Makes the six folders through the drive, so each gets its colour and a creation time at 9:00 on
// its date. The picture and the broken metadata are instead written straight to the disk paths.
void seedFolders(FolderScene &scene)
{
    // The main view keeps the device backend it is shown in.
    prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
    scene.services.useBackend(StorageBackend::device);
    const QString record = scene.record();
    const struct {
        const char *name;
        const char *colour;
        QDate date;
    } folders[] = {
        {"Blood tests", "#f83a22", QDate(2025, 3, 5)},
        {"X-rays", "#4986e7", QDate(2025, 1, 14)},
        {"Prescriptions", "#16a765", QDate(2024, 11, 2)},
        {"Cardiology follow-up visits and the echocardiograms of 2024", "#9a9cff", QDate(2024, 8, 30)},
        {"Letters", "#8f8f8f", QDate(2024, 6, 1)},
        {"Vaccinations", "#ffad46", QDate(2023, 12, 24)},
    };
    for (const auto &folder : folders) {
        runTask(scene.services.drive->createFolder(QDateTime(folder.date, QTime(9, 0)), record,
                                                   QString::fromLatin1(folder.colour), QString::fromUtf8(folder.name)));
    }
    // A picture in X-rays stands for the folder.
    QImage picture(240, 180, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 240, 180);
    gradient.setColorAt(0, QColor(0x1E, 0x29, 0x3B));
    gradient.setColorAt(1, QColor(0x94, 0xA3, 0xB8));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(QColor(0xE2, 0xE8, 0xF0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(120, 90), 50, 70);
    painter.end();
    // askAboutChangedFiles later writes files named chest.png into the download target, so that
    // this picture differs from them.
    picture.save(scene.services.localPath(record + QStringLiteral("/X-rays/chest.png")));
    // Metadata another client broke: the black tile without a date.
    DriveServices::writeFile(scene.services.localPath(record + QStringLiteral("/Old scans/.meta.json")), "[]");
}

// A main view on page 11 of the record.
QWidget *pageOver(QWidget *parent, FolderScene *scene)
{
    // Only page 11 is set here, with the record's files listed; no sub-folder page is set. The
    // scene is deleted with the navigator because the scope holds only the address of its fake
    // dialogs.
    scene->services.drive->updatePage(11, scene->record(), QStringLiteral("Anna Lopez"));
    scene->services.drive->updateFolderFiles(scene->record(), QStringLiteral("Anna Lopez"));
    auto *navigator = new Navigator(parent);
    QObject::connect(navigator, &QObject::destroyed, [scene] { delete scene; });
    (void)navigator->push(new PageRoute(new DesktopMainView));
    return navigator;
}

QWidget *seededFoldersPage(QWidget *parent)
{
    auto *scene = new FolderScene;
    seedFolders(*scene);
    return pageOver(parent, scene);
}

// Files of X-rays besides its picture, which the doctor changed after an
// earlier download as well.
const char *const moreXrays[] = {
    "2024/Knee MRI, lateral view with contrast, second reading by the radiologist.jpg",
    "2024/knee-front.jpg",
    "report.pdf",
    "notes.txt",
};

// Runs seedFolders first, then writes each file of moreXrays under X-rays. Their content differs
// from what askAboutChangedFiles writes into the target. One file sits in a 2024 sub-folder and
// one has a long name.
QWidget *seededWithMoreXrays(QWidget *parent)
{
    auto *scene = new FolderScene;
    seedFolders(*scene);
    for (const char *file : moreXrays) {
        DriveServices::writeFile(scene->services.localPath(scene->record() + QStringLiteral("/X-rays/") + QString::fromUtf8(file)),
                                 "from the record");
    }
    return pageOver(parent, scene);
}

// Sets the device backend and offline mode as seedFolders does but makes no folders, which gives
// the empty state.
QWidget *emptyFoldersPage(QWidget *parent)
{
    auto *scene = new FolderScene;
    prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
    scene->services.useBackend(StorageBackend::device);
    return pageOver(parent, scene);
}

// The cloud answers the listing late: the placeholders show meanwhile.
QWidget *loadingPage(QWidget *parent)
{
    auto *scene = new FolderScene;
    scene->services.useBackend(StorageBackend::cloud);
    FakeFault late;
    late.method = "GET";
    late.pathPattern = ".*/o";
    late.delayMs = 1500;
    scene->services.storage.addFault(late);
    return pageOver(parent, scene);
}

// The page once its rows are listed.
DesktopPatientsDetailsFolder *foldersPageIn(QWidget *screen)
{
    // Polls for up to 5000 ms. On timeout the result may be null or a page still showing another
    // state. The empty and loading shots have no action, so they never wait here.
    DesktopPatientsDetailsFolder *page = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            page = screen->findChild<DesktopPatientsDetailsFolder *>();
            return page && page->content() == DesktopPatientsDetailsFolder::Content::rows;
        },
        5000);
    return page;
}

// Returns the first row with a matching name. A name that is not in the list gives row 0.
int rowOf(DesktopPatientsDetailsFolder *page, const QString &name)
{
    const QList<StorageFolder> folders = page->list()->folderModel()->folders();
    for (int row = 0; row < folders.size(); ++row) {
        if (folders.at(row).name == name)
            return row;
    }
    return 0;
}

// Sends a move with no buttons to the viewport at the centre of the card's edit area.
void hoverRow(DesktopPatientsDetailsFolder *page, const QString &name)
{
    FolderListView *list = page->list();
    const QRect item = list->visualRect(list->model()->index(rowOf(page, name), 0));
    const QPointF at = ModernFolderCard::geometry(item).edit.center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
}

// The first and the third row selected, the second one hovered.
void selectTwoFolders(QWidget *screen)
{
    // Picks rows by position, so at least three rows must be listed; the seeded record has more.
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    const QList<StorageFolder> rows = page->list()->folderModel()->folders();
    page->_toggleSelection(rows.at(0).path);
    page->_toggleSelection(rows.at(2).path);
    hoverRow(page, rows.at(1).name);
}

// Fills in a name only if the dialog already exists when the click returns. No events are
// processed in between.
void openCreate(QWidget *screen)
{
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    page->header()->actionButton()->click();
    if (auto *dialog = screen->findChild<CreateFolder *>())
        dialog->nameField()->setText(QStringLiteral("Lab reports"));
}

// Submits a name that climbs out of the record with "../", for the refused shot.
void openCreateWithErrors(QWidget *screen)
{
    foldersPageIn(screen)->header()->actionButton()->click();
    if (auto *dialog = screen->findChild<CreateFolder *>()) {
        dialog->nameField()->setText(QStringLiteral("../Lab"));
        dialog->actionButton()->click();
    }
}

// Opens the rename for Blood tests, found by name. The returned value is dropped.
void openEdit(QWidget *screen)
{
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    (void)page->_renameFolder(page->list()->folderModel()->folderAt(rowOf(page, QStringLiteral("Blood tests"))));
}

void openFolderDeleteQuestion(QWidget *screen)
{
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    (void)page->_deleteFolder(page->list()->folderModel()->folderAt(rowOf(page, QStringLiteral("Letters"))));
}

// Events are processed so that the question can be found, and then it is confirmed.
void openDeleteFolder(QWidget *screen)
{
    openFolderDeleteQuestion(screen);
    QCoreApplication::processEvents();
    if (auto *question = screen->findChild<ModernDeleteDialog *>())
        question->deleteButton()->click();
}

// The delete dialog with its Delete button focused from the keyboard.
void focusDeleteButton(QWidget *screen)
{
    // Focus is given with TabFocusReason, the reason Tab would give, so that the button is marked
    // as focused from the keyboard.
    openDeleteFolder(screen);
    QCoreApplication::processEvents();
    if (auto *dialog = screen->findChild<DeleteFolder *>())
        dialog->actionButton()->setFocus(Qt::TabFocusReason);
}

// Letters is downloaded into a folder that already holds a Letters.
void askAboutAClash(QWidget *screen)
{
    // The static target directory lasts until the program ends, and every call shares it, so the
    // Letters folder made in it stays. The fake answers the next directory question with the
    // target, and Letters is then selected and downloaded into it. If the scope's FileDialogs is
    // not the fake, no answer is set.
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    static QTemporaryDir target;
    QDir(target.path()).mkpath(QStringLiteral("Letters"));
    if (auto *dialogs = dynamic_cast<FakeFileDialogs *>(&AppScope::current()->get<FileDialogs>()))
        dialogs->answer({target.path()});
    page->_toggleSelection(page->list()->folderModel()->folderAt(rowOf(page, QStringLiteral("Letters"))).path);
    (void)page->_downloadSelected();
}

// X-rays is downloaded again into a folder where `changed` were changed:
// Merge, and the question about the files that differ.
void askAboutChangedFiles(QWidget *screen, const QStringList &changed)
{
    // Both differing shots call this, so they share the one static target, and files written for
    // one shot stay for the other. Each changed file gets content unlike the record's. After the
    // download starts, the wait for the clash dialog can take up to 5000 ms; Merge is clicked only
    // if the dialog appears. A second wait of up to 5000 ms then covers the differing-files
    // dialog.
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    static QTemporaryDir target;
    for (const QString &file : changed)
        DriveServices::writeFile(QDir(target.path()).filePath(QStringLiteral("X-rays/") + file), "annotated");
    if (auto *dialogs = dynamic_cast<FakeFileDialogs *>(&AppScope::current()->get<FileDialogs>()))
        dialogs->answer({target.path()});
    page->_toggleSelection(page->list()->folderModel()->folderAt(rowOf(page, QStringLiteral("X-rays"))).path);
    (void)page->_downloadSelected();
    FolderClashDialog *clash = nullptr;
    (void)QTest::qWaitFor([&] { return (clash = screen->findChild<FolderClashDialog *>()) != nullptr; }, 5000);
    if (clash)
        clash->mergeButton()->click();
    (void)QTest::qWaitFor([&] { return screen->findChild<DifferingFilesDialog *>() != nullptr; }, 5000);
}

void askAboutDifferingFiles(QWidget *screen)
{
    // Only chest.png differs, the picture seedFolders writes into X-rays.
    askAboutChangedFiles(screen, {QStringLiteral("chest.png")});
}

void askAboutManyDifferingFiles(QWidget *screen)
{
    // Changes chest.png and every file of moreXrays. Only seededWithMoreXrays writes those files
    // into the record, so this action belongs with that factory.
    QStringList changed{QStringLiteral("chest.png")};
    for (const char *file : moreXrays)
        changed.append(QString::fromUtf8(file));
    askAboutChangedFiles(screen, changed);
}

void showSnackBars(QWidget *screen)
{
    // Shows one success snack bar through the page.
    DesktopPatientsDetailsFolder *page = foldersPageIn(screen);
    page->_showSnackBar(QStringLiteral("Folder created successfully"));
}

void showFailureSnackBar(QWidget *screen)
{
    // Passes false as the second argument, for the failure shot.
    foldersPageIn(screen)->_showSnackBar(QStringLiteral("Download failed: Exception: The folder Letters no longer exists"),
                                  false);
}

} // namespace

// Every shot uses seededFoldersPage except three: the empty one, the loading one and the
// many-differing one.
QList<ScreenShot> folderScreens()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("folders-page"), foldersWindow, seededFoldersPage, {}, 900});
    shots.append({QStringLiteral("folders-page-hover"), foldersWindow, seededFoldersPage,
                  [](QWidget *screen) { hoverRow(foldersPageIn(screen), QStringLiteral("Blood tests")); }, 900});
    shots.append({QStringLiteral("folders-page-selection"), foldersWindow, seededFoldersPage, selectTwoFolders, 900});
    shots.append({QStringLiteral("folders-page-empty"), foldersWindow, emptyFoldersPage, {}, 900});
    shots.append({QStringLiteral("folders-page-loading"), foldersWindow, loadingPage, {}, 600});
    shots.append({QStringLiteral("folders-page-snack-success"), foldersWindow, seededFoldersPage, showSnackBars, 900});
    shots.append({QStringLiteral("folders-page-snack-failure"), foldersWindow, seededFoldersPage, showFailureSnackBar, 900});
    shots.append({QStringLiteral("create-folder"), foldersWindow, seededFoldersPage, openCreate, 900});
    shots.append({QStringLiteral("create-folder-refused"), foldersWindow, seededFoldersPage, openCreateWithErrors, 900});
    shots.append({QStringLiteral("create-folder-narrow"), QSize(800, 860), seededFoldersPage, openCreate, 900});
    shots.append({QStringLiteral("edit-folder"), foldersWindow, seededFoldersPage, openEdit, 900});
    shots.append({QStringLiteral("delete-folder-question"), foldersWindow, seededFoldersPage, openFolderDeleteQuestion, 900});
    shots.append({QStringLiteral("delete-folder"), foldersWindow, seededFoldersPage, openDeleteFolder, 900});
    shots.append({QStringLiteral("delete-folder-focused"), foldersWindow, seededFoldersPage, focusDeleteButton, 900});
    shots.append({QStringLiteral("folders-download-clash"), foldersWindow, seededFoldersPage, askAboutAClash, 900});
    shots.append({QStringLiteral("folders-download-differing"), foldersWindow, seededFoldersPage, askAboutDifferingFiles,
                  900});
    shots.append({QStringLiteral("folders-download-differing-many"), foldersWindow, seededWithMoreXrays,
                  askAboutManyDifferingFiles, 900});
    return shots;
}

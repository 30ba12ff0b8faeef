/*
 * Builds the local folders and files page screenshots over a sample record folder written into a
 * temporary directory. makeRecord creates sub-folders, files of many kinds and sizes, generated
 * pictures and one fake picture, and then backdates modification times. LocalPagesStage shows one
 * page over LocalPagesServices, and some shots hold copies part-way at the gate.
 * MainViewLocalStage shows the whole main view on a given page. Each entry's factory builds a new
 * stage, so the files, services and navigator belong to that shot's widget and are destroyed with
 * it.
 */
#include "support/local_pages_screen_catalog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "platform/preferences.h"
#include "support/home_services.h"
#include "support/local_pages_services.h"
#include "support/run_task.h"
#include "view/main/desktop_main_view.h"
#include "view/local/desktop_sub_folder_files_list.h"
#include "view/local/local_row_list.h"
#include "view/local/local_selection.h"
#include "view/local/local_tasks_dialog.h"
#include "view/local/patients_sub_folder_list_desktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 kib = 1024;

// Creates the parent folders, then sizes the file with resize, which extends it with zeros instead
// of writing data. The path is returned even if the open fails, so calls can feed lists directly.
QString write(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(size);
    return path;
}

// Sets both the access and modification times to `seconds` ago. For example, 26 * 3600 makes a
// folder look a little over a day old. A failure is ignored.
void age(const QString &path, qint64 seconds)
{
    const qint64 at = QDateTime::currentSecsSinceEpoch() - seconds;
    const timespec stamp{at, 0};
    const timespec times[2] = {stamp, stamp};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Paints a diagonal gradient with a translucent white ellipse. QImageWriter picks the format from
// the file's suffix.
void picture(const QString &path, const QColor &from, const QColor &to, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.35, size.height() * 0.45), size.width() * 0.18, size.height() * 0.24);
    painter.end();
    QImageWriter(path).write(image);
}

// A record folder with six sub-folders; "Imaging" holds pictures and
// documents of every kind.
void makeRecord(const QString &record)
{
    // Each entry gives a file count and an age. Imaging gets no generic documents here because it
    // is filled separately below.
    const struct {
        const char *name;
        int files;
        qint64 ageSeconds;
    } folders[] = {
        {"Blood tests", 6, 5 * 60}, {"Imaging", 0, 3 * 3600}, {"Referrals", 2, 26 * 3600},
        {"Prescriptions", 4, 4 * 86400}, {"consent forms", 1, 40 * 86400},
        {"Annual visits and follow-up letters", 3, 9 * 86400},
    };
    for (const auto &folder : folders) {
        const QString path = record + QLatin1Char('/') + QString::fromLatin1(folder.name);
        // The .keep file makes sure each folder exists even when it holds zero files.
        write(path + QStringLiteral("/.keep"), 0);
        for (int i = 0; i < folder.files; ++i)
            write(path + QStringLiteral("/document %1.pdf").arg(i + 1), 120 * kib);
    }
    const QString imaging = record + QStringLiteral("/Imaging");
    picture(imaging + QStringLiteral("/Chest X-ray.jpg"), QColor(0x0F, 0x17, 0x2A), QColor(0x94, 0xA3, 0xB8), {1600, 1200});
    picture(imaging + QStringLiteral("/Knee MRI.png"), QColor(0x1E, 0x3A, 0x8A), QColor(0x60, 0xA5, 0xFA), {800, 800});
    picture(imaging + QStringLiteral("/Skin lesion.jpeg"), QColor(0xB4, 0x53, 0x09), QColor(0xFD, 0xE6, 0x8A), {1200, 900});
    // A .png suffix over text content, so this file is not a readable picture.
    QFile notPicture(imaging + QStringLiteral("/Scan notes.png"));
    if (notPicture.open(QIODevice::WriteOnly))
        notPicture.write("not a picture");
    // An upper-case suffix, media, office, archive and suffixless files cover the kinds of file.
    // 48 * 1024 KiB is 48 MiB, and 1536 * 1024 KiB is 1.5 GiB.
    write(imaging + QStringLiteral("/Radiology report.PDF"), 340 * kib);
    write(imaging + QStringLiteral("/Ultrasound.mp4"), 48 * 1024 * kib);
    write(imaging + QStringLiteral("/Dictation.ogg"), 2300 * kib);
    write(imaging + QStringLiteral("/Findings.docx"), 28 * kib);
    write(imaging + QStringLiteral("/Measurements.xlsx"), 12 * kib);
    write(imaging + QStringLiteral("/DICOM export.zip"), 1536 * 1024 * kib);
    write(imaging + QStringLiteral("/README"), 900);
    // A real sub-folder, and next to it a folder whose name ends in a picture suffix.
    write(imaging + QStringLiteral("/2023/.keep"), 0);
    QDir().mkpath(imaging + QStringLiteral("/2024.png"));
    // Ages are set only after all writing, because adding entries to a folder updates its
    // modification time and would undo the backdating.
    for (const auto &folder : folders)
        age(record + QLatin1Char('/') + QString::fromLatin1(folder.name), folder.ageSeconds);
    // Set after the loop, which touched the Imaging folder but not 2023, so 2023 keeps its 400
    // days.
    age(imaging + QStringLiteral("/2023"), 400 * 86400);
}

enum class Shot { folders, foldersBusy, foldersEmpty, files, filesTasks };

// A page of the local pages over a sample record folder, and what it needs.
class LocalPagesStage : public QWidget {
public:
    LocalPagesStage(Shot shot, QWidget *parent)
        : QWidget(parent)
    {
        const QString record = m_dir.filePath(QStringLiteral("sync/Anna Lopez-1"));
        makeRecord(record);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new Navigator;
        layout->addWidget(m_navigator);
        // The copies start before the page is pushed, so the page opens with them already running.
        if (shot == Shot::foldersBusy)
            runCopies();
        QWidget *page = nullptr;
        // Files shots open Imaging. Folder shots open the record, or, for foldersEmpty, a new
        // empty record folder.
        if (shot == Shot::files || shot == Shot::filesTasks) {
            m_services.drive->setOfflineFolderPath(record + QStringLiteral("/Imaging"));
            page = new DesktopSubFolderFilesList;
        } else {
            const QString shown = shot == Shot::foldersEmpty ? m_dir.filePath(QStringLiteral("sync/New record-2")) : record;
            QDir().mkpath(shown);
            m_services.drive->setOfflinePatientPath(shown);
            page = new PatientsSubFolderListDesktop;
        }
        (void)m_navigator->push(new PageRoute(page));
        if (shot == Shot::filesTasks) {
            finishSomeCopies(record);
            (void)m_navigator->push(LocalTasksDialog::route());
        }
    }

    // This runs before the members and the child navigator are destroyed, so held copies are
    // released first.
    ~LocalPagesStage() override { m_services.gate.openAll(); }

    // Selects the second and third rows of the folders page.
    static void selectTwo(QWidget *screen)
    {
        auto *page = screen->findChild<PatientsSubFolderListDesktop *>();
        (void)QTest::qWaitFor([page] { return !page->isLoading(); }, 3000);
        page->selection()->toggle(page->folders().at(1).path);
        page->selection()->toggle(page->folders().at(2).path);
    }

private:
    // Three copies held part-way and one waiting behind them.
    void runCopies()
    {
        QStringList sources;
        for (const char *name : {"MRI series.zip", "Echo.mp4", "Labs.csv", "Letter.docx"})
            sources.append(write(m_dir.filePath(QStringLiteral("src/") + QString::fromLatin1(name)), 2 * 1024 * kib));
        // Source 0 is not held. The other three stop at 1 MiB, 512 KiB and 1.5 MiB of their 2 MiB.
        m_services.gate.hold(sources[1], 1024 * kib);
        m_services.gate.hold(sources[2], 512 * kib);
        m_services.gate.hold(sources[3], 1536 * kib);
        m_services.manager.addDownloadTasks(m_dir.filePath(QStringLiteral("export")), sources);
        (void)QTest::qWaitFor([this] { return m_services.gate.waiting().size() == 3; }, 5000);
    }

    // A finished upload, a failed one and one held part-way.
    void finishSomeCopies(const QString &record)
    {
        const QString imaging = record + QStringLiteral("/Imaging");
        const QString done = write(m_dir.filePath(QStringLiteral("picked/Discharge summary.pdf")), 64 * kib);
        const QString gone = m_dir.filePath(QStringLiteral("picked/Old scan.tiff"));
        const QString held = write(m_dir.filePath(QStringLiteral("picked/CT angiography.zip")), 4 * 1024 * kib);
        // Held after 3 of its 4 MiB.
        m_services.gate.hold(held, 3 * 1024 * kib);
        // "gone" is never written, so its upload has no source, while "done" can finish. Waiting
        // until no task is active keeps the held upload out of that wait.
        m_services.manager.addUploadTasks(imaging, {done, gone});
        (void)QTest::qWaitFor([this] { return !m_services.manager.hasActiveTasks(); }, 5000);
        m_services.manager.addUploadTasks(imaging, {held});
        (void)QTest::qWaitFor([this] { return m_services.gate.waiting().size() == 1; }, 5000);
    }

    // Declared first and so destroyed last, after the services have finished with its files.
    QTemporaryDir m_dir;
    LocalPagesServices m_services;
    Navigator *m_navigator = nullptr;
};

// The main view showing page 13 or 14 in offline mode over a sample record
// folder in the sync folder.
class MainViewLocalStage : public QWidget {
public:
    MainViewLocalStage(int page, QWidget *parent)
        : QWidget(parent)
    {
        const QString sync = m_dir.filePath(QStringLiteral("sync"));
        const QString record = sync + QStringLiteral("/Anna Lopez-1");
        makeRecord(record);
        // Points the sync-path preference at the temporary sync folder that holds the record.
        prefs().setString(QStringLiteral("cloud_sync_path"), sync);
        // This stage's own manager, dialogs and opener go into the scope without ownership.
        // Nothing here holds m_gate, so copies are not held.
        m_services.scope.provideUnowned<BackgroundTaskManager>([this] { return &m_manager; });
        m_services.scope.provideUnowned<FileDialogs>([this] { return &m_dialogs; });
        m_services.scope.provideUnowned<FileOpener>([this] { return &m_opener; });
        runTask(m_services.drive->changeSwitch(true));
        m_services.drive->setOfflinePatientPath(record);
        m_services.drive->setOfflineFolderPath(record + QStringLiteral("/Imaging"));
        m_services.drive->updatePage(page);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new Navigator;
        layout->addWidget(navigator);
        (void)navigator->push(new PageRoute(new DesktopMainView));
    }

private:
    QTemporaryDir m_dir;
    HomeServices m_services;
    CopyGate m_gate;
    // Declared after m_gate because it is built from the gate's hook, and members are initialized
    // in declaration order.
    BackgroundTaskManager m_manager{m_gate.hook()};
    FakeFileDialogs m_dialogs;
    FakeFileOpener m_opener;
};

} // namespace

QList<ScreenShot> localPagesScreenShots()
{
    // Each call returns a factory, so every shot builds a new stage with its own files and
    // services.
    const auto stage = [](Shot shot) {
        return [shot](QWidget *window) { return new LocalPagesStage(shot, window); };
    };
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("local-folders-1280"), QSize(1280, 820), stage(Shot::folders)});
    shots.append({QStringLiteral("local-folders-selected-copying-1280"), QSize(1280, 820), stage(Shot::foldersBusy),
                  LocalPagesStage::selectTwo, 700});
    shots.append({QStringLiteral("local-folders-empty-1280"), QSize(1280, 820), stage(Shot::foldersEmpty)});
    // The 1150- and 1149-wide shots fall on the two sides of the files page's change from wide to
    // compact.
    shots.append({QStringLiteral("local-files-wide-1150"), QSize(1150, 820), stage(Shot::files), {}, 1200});
    shots.append({QStringLiteral("local-files-wide-1440"), QSize(1440, 860), stage(Shot::files), {}, 1200});
    shots.append({QStringLiteral("local-files-compact-1149"), QSize(1149, 820), stage(Shot::files), {}, 1200});
    shots.append({QStringLiteral("local-files-tasks-1280"), QSize(1280, 820), stage(Shot::filesTasks), {}, 1200});
    const auto inMainView = [](int page) {
        return [page](QWidget *window) { return new MainViewLocalStage(page, window); };
    };
    // Page 13 is the local folders page and page 14 the local files page.
    shots.append({QStringLiteral("main-view-local-folders-1440"), QSize(1440, 860), inMainView(13), {}, 800});
    shots.append({QStringLiteral("main-view-local-folders-1280"), QSize(1280, 820), inMainView(13), {}, 800});
    shots.append({QStringLiteral("main-view-local-files-1440"), QSize(1440, 860), inMainView(14), {}, 1200});
    shots.append({QStringLiteral("main-view-local-files-1100"), QSize(1100, 760), inMainView(14), {}, 1200});
    return shots;
}

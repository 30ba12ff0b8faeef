/*
 * Lays out the cloud tab as one column and keeps its state in a few members: destination, the two
 * option flags, syncing, confirming and the last-sync text. refresh() is the one place that pushes
 * this state into the widgets, so each change stores a value and then calls it. The
 * DeferredRefresh listens to the DriveProvider, so storage activity started elsewhere also reaches
 * refresh(). A click starts _showSyncDialog, which asks for confirmation and then starts
 * _startSync. Both coroutines hold a QPointer to themselves because the tab can be destroyed while
 * they wait.
 */
#include "view/sync/cloud_sync_tab.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "utils/app_exception.h"
#include "utils/failure_text.h"
#include "view/sync/folder_selector.h"
#include "view/sync/last_sync_line.h"
#include "view/sync/option_tile.h"
#include "view/sync/section_title.h"
#include "view/sync/start_sync_button.h"
#include "view/sync/sync_centre_setup.h"
#include "view/sync/sync_intro_card.h"
#include "view/sync/tab_column.h"
#include "widgets/busy_overlay.h"
#include "widgets/confirm_dialog.h"
#include "widgets/panel_style.h"
#include "widgets/rounded_panel.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// refresh() shows the second text instead of the first once "Preserve folder structure" is turned
// off.
const QString preserveDescription = QStringLiteral("Maintain original folder hierarchy from cloud");
const QString preserveKeptDescription =
    QStringLiteral("Folders are always kept, so files of different records never mix");

// Builds a 1 px rule coloured through the palette's Window role. autoFillBackground is needed, or
// that colour would not be painted.
QWidget *separator()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, PanelStyle::line);
    line->setPalette(palette);
    return line;
}

// Without merging, files already in the folder must not be mixed with the
// copy or replaced by it.
void requireEmptyFolder(const QString &folder)
{
    const QDir dir(folder);
    // A folder that does not exist yet counts as empty. Hidden and system entries count as
    // content, so a folder holding only a dot-file is refused. The AppException lands in
    // _startSync's catch and is reported as a failed sync.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        throw AppException(QStringLiteral("%1 is not empty; turn on \"Merge with existing\" to copy into it").arg(folder));
}

} // namespace

CloudSyncTab::CloudSyncTab(QWidget *parent)
    : SyncTab(parent)
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_folder(new FolderSelector)
    , m_preserve(new OptionTile(PanelStyle::icon(QStringLiteral("folder_copy")), QStringLiteral("Preserve folder structure"),
                                preserveDescription, [this](bool on) {
                                    // The tile reports its new value. Storing it and calling
                                    // refresh() keeps refresh() the only writer of widget state,
                                    // which also swaps the description.
                                    m_preserveStructure = on;
                                    refresh();
                                }))
    , m_merge(new OptionTile(PanelStyle::icon(QStringLiteral("merge")), QStringLiteral("Merge with existing"),
                             QStringLiteral("Combine with files already in destination"), [this](bool on) {
                                 m_mergeExisting = on;
                                 refresh();
                             }))
    , m_syncButton(new StartSyncButton(PanelStyle::icon(QStringLiteral("cloud_download")), QStringLiteral("Start Cloud Sync")))
    , m_lastSyncLine(new LastSyncLine(PanelStyle::icon(QStringLiteral("schedule"))))
{
    const TabColumn column = TabColumn::fill(this);
    QVBoxLayout *layout = column.layout;
    layout->addWidget(new SyncIntroCard(
        PanelStyle::icon(QStringLiteral("cloud")), QStringLiteral("Cloud Storage Sync"),
        QStringLiteral("Download files from Firebase cloud storage to your desktop. Use this if your mobile app is set to "
                       "Cloud Storage mode.")));
    layout->addSpacing(28);
    layout->addWidget(new SectionTitle(QStringLiteral("Destination Folder"), PanelStyle::icon(QStringLiteral("folder"))));
    layout->addSpacing(12);
    layout->addWidget(m_folder);
    layout->addSpacing(28);
    layout->addWidget(new SectionTitle(QStringLiteral("Sync Options"), PanelStyle::icon(QStringLiteral("settings"))));
    layout->addSpacing(12);

    auto *options = new RoundedPanel;
    auto *optionRows = new QVBoxLayout(options);
    optionRows->setContentsMargins(20, 18, 20, 18);
    optionRows->setSpacing(16);
    optionRows->addWidget(m_preserve);
    optionRows->addWidget(separator());
    optionRows->addWidget(m_merge);
    layout->addWidget(options);
    // 32 px above the button's box; its shadow's room parts it from the
    // last-sync line.
    layout->addSpacing(32 - StartSyncButton::shadowReach());
    layout->addWidget(m_syncButton, 0, Qt::AlignHCenter);
    layout->addWidget(m_lastSyncLine);
    layout->addStretch(1);

    // The busy layer covers column.area, the part TabColumn::fill built, and refresh() switches it
    // on and off.
    m_overlay = new BusyOverlay(QStringLiteral("Syncing..."), column.area, this);
    connect(m_folder, &FolderSelector::chosen, this, [this](const QString &path) {
        m_destination = path;
        refresh();
    });
    connect(m_syncButton, &QAbstractButton::clicked, this, &CloudSyncTab::showSyncDialog);
    // Drive changes now reach refresh() through m_refresh, so the overlay follows storage work the
    // tab did not start.
    m_refresh->listen(&m_drive);
    refresh();
}

void CloudSyncTab::refresh()
{
    m_folder->setFolder(m_destination);
    m_preserve->setValue(m_preserveStructure);
    m_preserve->setDescription(m_preserveStructure ? preserveDescription : preserveKeptDescription);
    m_merge->setValue(m_mergeExisting);
    // The button is usable only with a chosen folder and no copy running. An empty destination, or
    // m_syncing true, disables it.
    m_syncButton->setReady(!m_destination.isEmpty() && !m_syncing);
    m_lastSyncLine->setVisible(!m_lastSync.isEmpty());
    m_lastSyncLine->setTime(m_lastSync);
    // Any storage operation covers the tab, also one started elsewhere.
    m_overlay->setActive(m_syncing || m_drive.isLoading());
}

void CloudSyncTab::showSyncDialog()
{
    // m_confirming stops a second dialog while one is open. Together with the other checks, this
    // makes repeated clicks harmless.
    if (m_destination.isEmpty() || m_syncing || m_confirming)
        return;
    // The task is not awaited here; _showSyncDialog handles the answer itself.
    QCoro::Task<> asking = _showSyncDialog();
}

QCoro::Task<> CloudSyncTab::_showSyncDialog()
{
    const QPointer<CloudSyncTab> self(this);
    m_confirming = true;
    ConfirmDialog::Content question;
    question.icon = PanelStyle::icon(QStringLiteral("cloud_download"));
    question.title = QStringLiteral("Start Cloud Sync?");
    question.message = QStringLiteral("Files will be downloaded to:");
    question.detail = m_destination;
    question.confirmText = QStringLiteral("Start Sync");
    const bool start = co_await ConfirmDialog::ask(this, question);
    // The tab was destroyed while the dialog was open, so no member may be touched.
    if (!self)
        co_return;
    m_confirming = false;
    // A cancel ends here, and so does a sync that is already running.
    if (!start || m_syncing)
        co_return;
    QCoro::Task<> syncing = _startSync();
}

QCoro::Task<> CloudSyncTab::_startSync()
{
    const QPointer<CloudSyncTab> self(this);
    DriveProvider &drive = m_drive;
    // The drive, destination and merge flag are copied into the coroutine before its first
    // suspension. The copy therefore uses the values at the start, even if the folder or options
    // change while it runs.
    const QString destination = m_destination;
    const bool merge = m_mergeExisting;
    // Setting m_syncing and refreshing disables the button and shows the overlay before any work
    // starts.
    m_syncing = true;
    refresh();
    std::exception_ptr failure;
    try {
        // With merging off, a non-empty folder throws before anything is copied.
        if (!merge)
            requireEmptyFolder(destination);
        co_await drive.syncCloudTreeToDesktop(destination);
    } catch (...) {
        // Any exception is captured rather than rethrown. The outcome is then handled in one
        // place, after checking that the tab still exists.
        failure = std::current_exception();
    }
    // A tab that was closed meanwhile takes no outcome.
    if (!self)
        co_return;
    if (failure) {
        SnackBar::show(this, QStringLiteral("Sync failed: %1").arg(failureText(failure)), SnackBar::Kind::failure,
                       snackBarMs);
    } else {
        // The last-sync text is refreshed only after success; a failed copy leaves the earlier
        // text in place.
        m_lastSync = SyncCentreSetup::current().lastSyncText();
        SnackBar::show(this, QStringLiteral("Sync completed successfully!"), SnackBar::Kind::success, snackBarMs);
    }
    // Clearing the flag re-enables the button. The overlay stays up only if the drive is still
    // loading.
    m_syncing = false;
    refresh();
}

// Always refuses. DesktopSyncScreen calls this only while isSyncing() is true, so leaving a
// running copy is never allowed.
QCoro::Task<bool> CloudSyncTab::confirmClose()
{
    // The copy cannot be stopped, and a closed tab would drop its outcome.
    SnackBar::show(this, QStringLiteral("Wait for the cloud sync to finish before switching tabs."),
                   SnackBar::Kind::failure, snackBarMs);
    co_return false;
}

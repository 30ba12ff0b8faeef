/*
 * Builds the WiFi sync tab and keeps its whole state in members. Each change is followed by
 * refresh(), which pushes all of that state into the cards. Connecting, listing patients,
 * discovery and syncing run as coroutines on a shared_ptr copy of the client. After each co_await
 * they check a QPointer to the tab. Connect and list steps also compare a snapshot of
 * m_connectAttempt and drop their result when a newer connect or a disconnect has happened. A sync
 * with deletion on moves through m_starting (awaiting approval) before m_syncing, and the client's
 * callbacks feed status and progress back into the tab.
 */
#include "view/sync/wifi_sync_tab.h"

#include "utils/count_text.h"
#include "utils/failure_text.h"
#include "view/sync/connection_card.h"
#include "view/sync/folder_selector.h"
#include "view/sync/folders_card.h"
#include "view/sync/last_sync_line.h"
#include "view/sync/option_tile.h"
#include "view/sync/progress_card.h"
#include "view/sync/running_syncs.h"
#include "view/sync/section_title.h"
#include "view/sync/start_sync_button.h"
#include "view/sync/sync_centre_setup.h"
#include "view/sync/sync_intro_card.h"
#include "view/sync/sync_logging.h"
#include "view/sync/tab_column.h"
#include "widgets/busy_overlay.h"
#include "widgets/confirm_dialog.h"
#include "widgets/panel_style.h"
#include "widgets/rounded_panel.h"
#include "widgets/snack_bar.h"
#include "wifi_sync/wifi_sync_client.h"

#include <QJsonObject>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Keeps the first occurrence of each name, in order: patients named A, B, A give [A, B].
QStringList distinctNames(const QList<WifiPatient> &patients)
{
    QStringList names;
    for (const WifiPatient &patient : patients) {
        if (!names.contains(patient.name))
            names.append(patient.name);
    }
    return names;
}

} // namespace

WifiSyncTab::WifiSyncTab(QWidget *parent)
    : SyncTab(parent)
{
    const SyncCentreSetup &setup = SyncCentreSetup::current();
    // The port and timeouts come from the current sync centre setup.
    m_client = WifiSyncClient::create(setup.wifiPort, setup.wifiTimeouts);

    ConnectionCard::Actions connection;
    connection.connectAsTyped = [this](const QString &host) { connectTo(host); };
    connection.connectStripped = [this](const QString &host) { connectTo(host); };
    connection.connectChip = [this](const QString &address) {
        // The chip's address is written into the field first, so the field shows the host being
        // tried.
        m_connection->setAddress(address);
        connectTo(address);
    };
    connection.disconnect = [this] { disconnectPhone(); };
    // The task is kept only in a local and not awaited; discover() ignores a second start while
    // m_scanning is set.
    connection.discover = [this] { QCoro::Task<> scanning = discover(); };
    m_connection = new ConnectionCard(connection);

    FoldersCard::Actions folders;
    folders.toggle = [this](const QString &name) { toggle(name); };
    folders.selectAll = [this] { selectAll(); };
    folders.clear = [this] { clearSelection(); };
    m_folders = new FoldersCard(folders);
    m_destinationCard = new FolderSelector;
    m_deleteOption = new OptionTile(QIcon(), QStringLiteral("Delete files from mobile after sync"),
                                    QStringLiteral("Free up space after successful transfer"), [this](bool on) {
                                        m_deleteAfterSync = on;
                                        refresh();
                                    });
    m_syncButton = new StartSyncButton(PanelStyle::icon(QStringLiteral("sync")), QStringLiteral("Start WiFi Sync"));
    m_progress = new ProgressCard;
    m_lastSyncLine = new LastSyncLine(PanelStyle::icon(QStringLiteral("history")));

    const TabColumn column = TabColumn::fill(this);
    QVBoxLayout *layout = column.layout;
    layout->addWidget(new SyncIntroCard(
        PanelStyle::icon(QStringLiteral("wifi")), QStringLiteral("WiFi Direct Sync"),
        QStringLiteral("Transfer files directly from your mobile device over local network. Both devices must be on the "
                       "same WiFi or use mobile hotspot.")));
    // A section is one block with the gap above it, so a hidden one leaves
    // no gap behind.
    const auto section = [layout](QWidget *title, QWidget *card) {
        auto *block = new QWidget;
        auto *rows = new QVBoxLayout(block);
        // The 28 px top margin is the gap above each section, so hiding the block also removes the
        // gap.
        rows->setContentsMargins(0, 28, 0, 0);
        rows->setSpacing(12);
        rows->addWidget(title);
        rows->addWidget(card);
        layout->addWidget(block);
        return block;
    };
    section(new SectionTitle(QStringLiteral("Connection"), PanelStyle::icon(QStringLiteral("wifi"))), m_connection);
    // This section is kept so refresh() can hide it while no phone is connected.
    m_foldersSection = section(
        new SectionTitle(QStringLiteral("Select Folders"), PanelStyle::icon(QStringLiteral("folder"))), m_folders);
    section(new SectionTitle(QStringLiteral("Destination"), PanelStyle::icon(QStringLiteral("save"))), m_destinationCard);
    auto *options = new RoundedPanel;
    auto *optionRows = new QVBoxLayout(options);
    optionRows->setContentsMargins(20, 18, 20, 18);
    optionRows->addWidget(m_deleteOption);
    section(new SectionTitle(QStringLiteral("Options"), PanelStyle::icon(QStringLiteral("tune"))), options);
    // The spacing is reduced by the button's shadowReach(), so the 32 px gap is measured to the
    // reach of its shadow.
    layout->addSpacing(32 - StartSyncButton::shadowReach());
    layout->addWidget(m_syncButton, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(m_progress);
    layout->addSpacing(12);
    layout->addWidget(m_lastSyncLine);
    layout->addStretch(1);

    // The overlay covers the scroll area; refresh() turns it on only while m_scanning is set.
    m_overlay = new BusyOverlay(QStringLiteral("Scanning network..."), column.area, this);
    connect(m_destinationCard, &FolderSelector::chosen, this, [this](const QString &path) {
        m_destination = path;
        refresh();
    });
    connect(m_syncButton, &QAbstractButton::clicked, this, &WifiSyncTab::startSync);
    // Callbacks are set after every card exists, since they call refresh().
    _setupCallbacks();
    refresh();
}

WifiSyncTab::~WifiSyncTab()
{
    // A sync that still runs holds the client: it must not call back into
    // this tab, and it stops before its next file.
    m_client->onStatus = nullptr;
    m_client->onFileProgress = nullptr;
    m_client->onProgress = nullptr;
    m_client->disconnect();
}

void WifiSyncTab::_setupCallbacks()
{
    // Coroutines keep the client alive through their shared_ptr, so a callback can run after the
    // tab is gone; each one checks self first.
    const QPointer<WifiSyncTab> self(this);
    m_client->onStatus = [self](const QString &text) {
        if (!self)
            return;
        self->m_status = text;
        self->refresh();
    };
    // Per chunk: only the progress card follows.
    m_client->onFileProgress = [self](const QString &fileName, qint64, qint64) {
        if (!self)
            return;
        self->m_currentFile = fileName;
        self->showProgress();
    };
    // Counts of files done and in total, shown by the progress card.
    m_client->onProgress = [self](int done, int total) {
        if (!self)
            return;
        self->m_filesDone = done;
        self->m_filesTotal = total;
        self->showProgress();
    };
}

QString WifiSyncTab::peerText() const
{
    if (!m_client->isConnected() || !m_client->baseUrl())
        return QString();
    QString address = *m_client->baseUrl();
    address.remove(0, address.indexOf(QLatin1String("//")) + 2);
    const QJsonValue platform = m_client->deviceInfo() ? m_client->deviceInfo()->value(QLatin1String("platform")) : QJsonValue();
    return QStringLiteral("%1 · %2").arg(address, platform.isString() ? platform.toString() : QStringLiteral("unknown platform"));
}

bool WifiSyncTab::canStart() const
{
    // m_starting blocks a second start while a sync waits for deletion approval.
    return m_client->isConnected() && !m_destination.isEmpty() && !m_selected.isEmpty() && !m_syncing && !m_starting;
}

void WifiSyncTab::refresh()
{
    const bool connected = m_client->isConnected();
    m_connection->setConnection(connected, peerText());
    m_connection->setStatus(m_status);
    m_connection->setScanning(m_scanning);
    m_connection->setDiscovered(m_discovered);
    // The folder list is shown only for a connected phone.
    m_foldersSection->setVisible(connected);
    m_folders->setPatients(m_patients, m_selected);
    m_destinationCard->setFolder(m_destination);
    m_deleteOption->setValue(m_deleteAfterSync);
    m_syncButton->setReady(canStart());
    // The progress card stays hidden while m_starting, so it appears only once the sync has been
    // approved.
    m_progress->setVisible(m_syncing);
    showProgress();
    m_lastSyncLine->setVisible(!m_lastSync.isEmpty());
    m_lastSyncLine->setTime(m_lastSync);
    m_overlay->setActive(m_scanning);
}

void WifiSyncTab::showProgress()
{
    // The last values reported, also those of an earlier sync until the
    // first report of this one.
    m_progress->setProgress(m_filesDone, m_filesTotal, m_currentFile);
}

void WifiSyncTab::connectTo(const QString &host)
{
    QCoro::Task<> connecting = _connect(host);
}

// The host is taken by value because the coroutine runs past the caller's reference.
QCoro::Task<> WifiSyncTab::_connect(QString host)
{
    if (host.isEmpty())
        co_return;
    const QPointer<WifiSyncTab> self(this);
    const std::shared_ptr<WifiSyncClient> client = m_client;
    // Each connect or disconnect bumps the counter. Connect to A (attempt 1), then to B (attempt
    // 2): A's reply arrives with 1 ≠ 2 and is dropped.
    const quint64 attempt = ++m_connectAttempt;
    m_status = QStringLiteral("Connecting...");
    refresh();
    const bool accepted = co_await client->connect(host);
    // self is checked first so that m_connectAttempt is never read on a destroyed tab.
    if (!self || attempt != m_connectAttempt)
        co_return;
    // Shows the connected state, or whatever status the client reported for a refusal.
    refresh();
    if (!accepted)
        co_return;

    QList<WifiPatient> patients;
    QString failure;
    try {
        // Listing may throw; the exception is turned into readable text below.
        patients = co_await client->listPatients();
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!self || attempt != m_connectAttempt)
        co_return;
    if (!failure.isEmpty()) {
        // The earlier patients and selection stay; the status keeps the
        // accepted connection.
        SnackBar::show(this, QStringLiteral("Could not list the patient folders: %1").arg(failure), SnackBar::Kind::failure,
                       snackBarMs);
        co_return;
    }
    m_patients = patients;
    // A fresh listing selects every distinct patient name.
    m_selected = distinctNames(patients);
    refresh();
}

void WifiSyncTab::disconnectPhone()
{
    // Invalidates any connect or listing still in flight.
    ++m_connectAttempt;
    m_client->disconnect();
    refresh();
}

QCoro::Task<> WifiSyncTab::discover()
{
    // A scan already running is not restarted.
    if (m_scanning)
        co_return;
    const QPointer<WifiSyncTab> self(this);
    m_scanning = true;
    refresh();
    // The search function is copied so it stays valid across the co_await.
    const std::function<QCoro::Task<QStringList>()> search = SyncCentreSetup::current().discover;
    QStringList found;
    try {
        found = co_await search();
    } catch (...) {
        // A failed scan is only logged; found stays empty and clears the discovered list.
        qCDebug(lcSyncCentre).noquote() << QStringLiteral("Discovery failed: %1").arg(failureText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_scanning = false;
    m_discovered = found;
    refresh();
}

void WifiSyncTab::toggle(const QString &name)
{
    // removeOne() returns true when the name was selected; otherwise the name is appended at the
    // end.
    if (!m_selected.removeOne(name))
        m_selected.append(name);
    refresh();
}

void WifiSyncTab::selectAll()
{
    // Names already selected keep their place; missing ones are appended in listing order.
    for (const QString &name : distinctNames(m_patients)) {
        if (!m_selected.contains(name))
            m_selected.append(name);
    }
    refresh();
}

void WifiSyncTab::clearSelection()
{
    m_selected.clear();
    refresh();
}

void WifiSyncTab::startSync()
{
    if (!canStart())
        return;
    QCoro::Task<> syncing = _startSync();
}

// The client calls this during syncToLocal() with the number of files it counted. A tab that is
// gone refuses.
QCoro::Task<bool> WifiSyncTab::approveDeletion(QPointer<WifiSyncTab> self, int fileCount)
{
    if (!self)
        co_return false;
    // With no file nothing would be deleted.
    bool approved = fileCount == 0;
    if (!approved) {
        approved = co_await self->confirmDeletion(fileCount);
        if (!self)
            co_return false;
    }
    // A refusal is recorded for _startSync() and leaves m_starting set until the sync returns.
    self->m_deletionDeclined = !approved;
    if (approved) {
        // Approval moves the tab from waiting to syncing, which shows the progress card.
        self->m_starting = false;
        self->m_syncing = true;
        self->refresh();
    }
    co_return approved;
}

// Resolves to the dialog's answer; the confirm button is styled as destructive.
QCoro::Task<bool> WifiSyncTab::confirmDeletion(int fileCount)
{
    ConfirmDialog::Content question;
    question.icon = PanelStyle::icon(QStringLiteral("delete"));
    question.title = QStringLiteral("Delete files from the phone?");
    question.message = QStringLiteral("The phone will delete %1 once each has been copied completely. Files that do not "
                                      "arrive complete stay on the phone.")
                           .arg(countText(fileCount, QStringLiteral("file"), QStringLiteral("files")));
    question.confirmText = QStringLiteral("Sync and Delete");
    question.destructive = true;
    co_return co_await ConfirmDialog::ask(this, question);
}

QCoro::Task<> WifiSyncTab::_startSync()
{
    const QPointer<WifiSyncTab> self(this);
    // The sync keeps the client, the option, the destination and the
    // selection it started with.
    const std::shared_ptr<WifiSyncClient> client = m_client;
    const bool deleteAfterSync = m_deleteAfterSync;
    const QString destination = m_destination;
    const QStringList names = m_selected;

    // With deletion on, the sync counts its files from its own tree and the
    // doctor agrees to that number before anything is fetched.
    WifiSyncClient::DeletionApproval approve;
    m_deletionDeclined = false;
    if (deleteAfterSync) {
        m_starting = true;
        approve = [self](int fileCount) { return approveDeletion(self, fileCount); };
    } else {
        m_syncing = true;
    }
    // Snapshot used afterwards to tell whether the phone connection is still the one the sync ran
    // on.
    const quint64 attempt = m_connectAttempt;
    refresh();
    // The entry lives as long as this coroutine and holds a callback that disconnects this sync's
    // own client.
    const RunningSyncs::Entry running([client] { client->disconnect(); });
    SyncResult result;
    try {
        result = co_await client->syncToLocal(deleteAfterSync, destination, names, approve);
    } catch (...) {
        // A thrown failure becomes an unsuccessful result carrying the error text.
        result.success = false;
        result.error = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    m_starting = false;
    m_syncing = false;
    // A declined deletion ends quietly: no outcome message and no new last-sync time.
    if (m_deletionDeclined) {
        refresh();
        co_return;
    }
    // The last-sync time changes only on success.
    if (result.success)
        m_lastSync = SyncCentreSetup::current().lastSyncText();
    refresh();
    showOutcome(result);
    // Only the phone the sync ran with can tell what it deleted.
    if (deleteAfterSync && attempt == m_connectAttempt && m_client->isConnected()) {
        QCoro::Task<> reading = readPatientsAgain();
    }
}

// Lists the patients again after a deleting sync and trims the selection to the names still
// offered. Unlike a fresh connect, it adds no names: selected [A, B] with a phone now offering B
// and C leaves [B].
QCoro::Task<> WifiSyncTab::readPatientsAgain()
{
    const QPointer<WifiSyncTab> self(this);
    const std::shared_ptr<WifiSyncClient> client = m_client;
    const quint64 attempt = m_connectAttempt;
    QList<WifiPatient> patients;
    try {
        patients = co_await client->listPatients();
    } catch (...) {
        // The sync's outcome stays on screen; the counts stay as they were.
        qCDebug(lcSyncCentre).noquote()
            << QStringLiteral("Could not list the patient folders again: %1").arg(failureText(std::current_exception()));
        co_return;
    }
    // Results for a tab that is gone, or for a connection that has since changed, are dropped.
    if (!self || attempt != m_connectAttempt)
        co_return;
    m_patients = patients;
    const QStringList offered = distinctNames(patients);
    m_selected.removeIf([&offered](const QString &name) { return !offered.contains(name); });
    refresh();
}

// Picks one of three messages: success as a neutral summary, a thrown or reported error as "Sync
// failed", or otherwise the summary with the failed-file count, such as "… — 3 failed".
void WifiSyncTab::showOutcome(const SyncResult &result)
{
    if (result.success) {
        SnackBar::show(this, result.summary(), SnackBar::Kind::neutral, snackBarMs);
    } else if (result.error) {
        SnackBar::show(this, QStringLiteral("Sync failed: %1").arg(*result.error), SnackBar::Kind::failure, snackBarMs);
    } else {
        SnackBar::show(this, QStringLiteral("%1 — %2 failed").arg(result.summary()).arg(result.failedFiles),
                       SnackBar::Kind::failure, snackBarMs);
    }
}

// Resolves to true when the user chooses Stop Sync, which lets the page close the tab.
QCoro::Task<bool> WifiSyncTab::confirmClose()
{
    ConfirmDialog::Content question;
    question.icon = PanelStyle::icon(QStringLiteral("wifi"));
    question.title = QStringLiteral("Stop the WiFi sync?");
    question.message = QStringLiteral("Leaving this tab stops the running sync after the current file. Files copied so far "
                                      "stay in the destination.");
    question.confirmText = QStringLiteral("Stop Sync");
    question.cancelText = QStringLiteral("Keep Syncing");
    question.destructive = true;
    co_return co_await ConfirmDialog::ask(this, question);
}

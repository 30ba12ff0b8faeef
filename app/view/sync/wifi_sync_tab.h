#pragma once

#include "view/sync/sync_tab.h"
#include "wifi_sync/sync_result.h"
#include "wifi_sync/wifi_patient.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class BusyOverlay;
class ConnectionCard;
class FolderSelector;
class FoldersCard;
class LastSyncLine;
class OptionTile;
class ProgressCard;
class StartSyncButton;
class WifiSyncClient;

// The sync centre's Wi-Fi tab: connects to a phone's transfer server by
// its address or one found on the local networks, shows which phone it is
// connected to, lets the doctor pick patient folders and a destination,
// and copies the files, optionally having the phone delete each one that
// arrived complete, after a confirmation naming how many.
//
// A running sync holds its own reference to the client, so it ends
// properly when the tab is closed: closing disconnects, which stops the
// sync before its next file, and a closed tab takes no outcome. A newer
// connection attempt or a disconnect makes an older attempt's outcome void.
class WifiSyncTab : public SyncTab {
    Q_OBJECT
public:
    static constexpr int snackBarMs = 4000;

    explicit WifiSyncTab(QWidget *parent = nullptr);
    ~WifiSyncTab() override;

    bool isSyncing() const override { return m_syncing; }
    QCoro::Task<bool> confirmClose() override;

    const std::shared_ptr<WifiSyncClient> &client() const { return m_client; }
    const QString &status() const { return m_status; }
    const QString &destination() const { return m_destination; }
    const QString &lastSync() const { return m_lastSync; }
    bool isScanning() const { return m_scanning; }
    bool deleteAfterSync() const { return m_deleteAfterSync; }
    const QStringList &discovered() const { return m_discovered; }
    const QList<WifiPatient> &patients() const { return m_patients; }
    // In the order they were selected; each name once.
    const QStringList &selectedNames() const { return m_selected; }

    ConnectionCard *connectionCard() const { return m_connection; }
    FoldersCard *foldersCard() const { return m_folders; }
    FolderSelector *destinationCard() const { return m_destinationCard; }
    OptionTile *deleteOption() const { return m_deleteOption; }
    StartSyncButton *syncButton() const { return m_syncButton; }
    ProgressCard *progressCard() const { return m_progress; }
    LastSyncLine *lastSyncLine() const { return m_lastSyncLine; }
    BusyOverlay *overlay() const { return m_overlay; }

private:
    void _setupCallbacks();
    void refresh();
    void showProgress();
    QString peerText() const;
    bool canStart() const;

    void connectTo(const QString &host);
    void disconnectPhone();
    void toggle(const QString &name);
    void selectAll();
    void clearSelection();
    void startSync();

    QCoro::Task<> _connect(QString host);
    QCoro::Task<> discover();
    QCoro::Task<> _startSync();
    // After a sync that had the phone delete files: the phone's patient list
    // again, for the counts it now holds. The selection keeps the names
    // still offered.
    QCoro::Task<> readPatientsAgain();
    // The sync's question before it fetches anything with deletion on:
    // true when there is nothing to delete or the doctor agrees; the sync
    // then shows as running.
    static QCoro::Task<bool> approveDeletion(QPointer<WifiSyncTab> self, int fileCount);
    // Asks whether the phone may delete the sync's `fileCount` files.
    QCoro::Task<bool> confirmDeletion(int fileCount);
    void showOutcome(const SyncResult &result);

    std::shared_ptr<WifiSyncClient> m_client;
    QString m_destination;
    QString m_lastSync;
    QString m_status = QStringLiteral("Not connected");
    bool m_scanning = false;
    bool m_syncing = false;
    bool m_starting = false;          // waiting for the doctor's answer on deletion
    bool m_deletionDeclined = false;  // the doctor said no: the sync ended unseen
    bool m_deleteAfterSync = false;
    QStringList m_discovered;
    QList<WifiPatient> m_patients;
    QStringList m_selected;
    int m_filesDone = 0;
    int m_filesTotal = 0;
    QString m_currentFile;
    // Grows with every connection attempt and disconnect.
    quint64 m_connectAttempt = 0;

    ConnectionCard *m_connection;
    // "Select Folders" and the folders card.
    QWidget *m_foldersSection;
    FoldersCard *m_folders;
    FolderSelector *m_destinationCard;
    OptionTile *m_deleteOption;
    StartSyncButton *m_syncButton;
    ProgressCard *m_progress;
    LastSyncLine *m_lastSyncLine;
    BusyOverlay *m_overlay;
};

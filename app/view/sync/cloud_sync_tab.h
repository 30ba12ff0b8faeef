#pragma once

#include "view/sync/sync_tab.h"

#include <QCoroTask>
#include <QString>

class BusyOverlay;
class DeferredRefresh;
class DriveProvider;
class FolderSelector;
class LastSyncLine;
class OptionTile;
class StartSyncButton;

// The sync centre's cloud tab: copies the signed-in doctor's whole document
// tree (from the cloud, or from the device while offline) into a local
// folder the doctor chooses, after a confirmation, under a busy layer, and
// reports the outcome. A copy that left items behind is a failure.
//
// With "Merge with existing" off the copy goes only into an empty folder;
// the folder structure is always kept, whatever "Preserve folder
// structure" says, and the tile says so.
class CloudSyncTab : public SyncTab {
    Q_OBJECT
public:
    static constexpr int snackBarMs = 4000;

    explicit CloudSyncTab(QWidget *parent = nullptr);

    bool isSyncing() const override { return m_syncing; }
    QCoro::Task<bool> confirmClose() override;

    const QString &destination() const { return m_destination; }
    const QString &lastSync() const { return m_lastSync; }
    bool preserveStructure() const { return m_preserveStructure; }
    bool mergeExisting() const { return m_mergeExisting; }

    FolderSelector *folderSelector() const { return m_folder; }
    StartSyncButton *syncButton() const { return m_syncButton; }
    BusyOverlay *overlay() const { return m_overlay; }
    LastSyncLine *lastSyncLine() const { return m_lastSyncLine; }
    OptionTile *preserveOption() const { return m_preserve; }
    OptionTile *mergeOption() const { return m_merge; }

private:
    void refresh();
    void showSyncDialog();
    QCoro::Task<> _showSyncDialog();
    QCoro::Task<> _startSync();

    DriveProvider &m_drive;
    DeferredRefresh *m_refresh;

    QString m_destination;
    QString m_lastSync;
    bool m_syncing = false;
    bool m_preserveStructure = true;
    bool m_mergeExisting = true;
    bool m_confirming = false;

    FolderSelector *m_folder;
    OptionTile *m_preserve;
    OptionTile *m_merge;
    StartSyncButton *m_syncButton;
    LastSyncLine *m_lastSyncLine;
    BusyOverlay *m_overlay;
};

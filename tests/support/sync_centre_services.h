#pragma once

#include "support/fake_file_dialogs.h"
#include "support/fake_transfer_server.h"
#include "support/home_services.h"
#include "view/sync/sync_centre_setup.h"

#include <QDateTime>
#include <QPromise>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// What the sync centre and the settings page look up, over fakes on
// 127.0.0.1: the signed-in home services, a fake phone with its own port,
// scripted folder choosers, and the sync centre's setup: the phone's port,
// short time limits, a search for phones that answers `discovered` (no
// network is scanned; with `holdDiscovery` only once releaseDiscovery() is
// called) and a clock that reads `now`.
class SyncCentreServices : public HomeServices {
public:
    SyncCentreServices();
    ~SyncCentreServices();

    // A folder inside a temporary parent, not created yet.
    QString folder(const QString &name) const;
    // Lets the held searches answer.
    void releaseDiscovery();

    FakeTransferServer phone;
    FakeFileDialogs dialogs;
    QStringList discovered;
    bool holdDiscovery = false;
    int discoveries = 0;
    QDateTime now{QDate(2024, 5, 1), QTime(14, 3)};
    SyncCentreSetup setup;

private:
    QTemporaryDir m_folders;
    std::vector<std::shared_ptr<QPromise<void>>> m_heldDiscoveries;
};

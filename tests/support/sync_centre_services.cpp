/*
 * The constructor starts the fake phone and points the sync setup at its port, with 5-second
 * limits, a clock that reads `now`, and a search that counts each call. It then registers the
 * setup and the dialogs in the scope without handing over ownership. Each search gets its own
 * promise, which is finished at once, or kept until releaseDiscovery when searches are held.
 */
#include "support/sync_centre_services.h"

#include "platform/file_dialogs.h"

#include <QCoroFuture>
#include <QFuture>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// `addresses` is a by-value parameter, so the answer is the list as it was when the search
// started, even if `discovered` changes later.
QCoro::Task<QStringList> answerWhen(QFuture<void> release, QStringList addresses)
{
    co_await release;
    co_return addresses;
}

} // namespace

SyncCentreServices::SyncCentreServices()
{
    phone.start();
    setup.wifiPort = phone.port();
    setup.wifiTimeouts.handshake = 5s;
    setup.wifiTimeouts.inactivity = 5s;
    setup.wifiTimeouts.confirm = 5s;
    setup.now = [this] { return now; };
    setup.discover = [this] {
        ++discoveries;
        // Every search gets its own promise, so holding several searches and releasing them
        // together works.
        auto release = std::make_shared<QPromise<void>>();
        release->start();
        if (holdDiscovery)
            m_heldDiscoveries.push_back(release);
        else
            release->finish();
        return answerWhen(release->future(), discovered);
    };
    SyncCentreSetup *shared = &setup;
    scope.provideUnowned<SyncCentreSetup>([shared] { return shared; });
    FileDialogs *chooser = &dialogs;
    scope.provideUnowned<FileDialogs>([chooser] { return chooser; });
}

SyncCentreServices::~SyncCentreServices()
{
    // Held searches are released before the phone stops, so the coroutines waiting on them can
    // finish.
    releaseDiscovery();
    phone.stop();
    closeConnections();
}

void SyncCentreServices::releaseDiscovery()
{
    for (const auto &release : m_heldDiscoveries)
        release->finish();
    m_heldDiscoveries.clear();
}

QString SyncCentreServices::folder(const QString &name) const
{
    return m_folders.filePath(name);
}

#include "support/sync_centre_services.h"

#include "platform/file_dialogs.h"

#include <QCoroTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

QCoro::Task<QStringList> answerAfter(std::chrono::milliseconds delay, QStringList addresses)
{
    if (delay > 0ms) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
    }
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
        return answerAfter(discoveryDelay, discovered);
    };
    SyncCentreSetup *shared = &setup;
    scope.provideUnowned<SyncCentreSetup>([shared] { return shared; });
    FileDialogs *chooser = &dialogs;
    scope.provideUnowned<FileDialogs>([chooser] { return chooser; });
}

SyncCentreServices::~SyncCentreServices()
{
    phone.stop();
    closeConnections();
}

QString SyncCentreServices::folder(const QString &name) const
{
    return m_folders.filePath(name);
}

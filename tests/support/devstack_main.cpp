// vandro-devstack: the local stack on fixed loopback ports with one seeded
// doctor, for trying the application on one machine.
#include "support/fake_transfer_server.h"
#include "support/local_stack.h"

#include "vandro_config.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// A phone on the Wi-Fi sync port of this machine's loopback address, with
// two patients' files, for the sync centre's Wi-Fi tab ("127.0.0.1").
std::unique_ptr<FakeTransferServer> startDemoPhone()
{
    try {
        auto phone = std::make_unique<FakeTransferServer>("127.0.0.1", WifiSyncProtocol::defaultPort);
        phone->setPatients(R"({"patients":[{"name":"Anna Keller","fileCount":2},{"name":"Ben Ortiz","fileCount":1}]})");
        phone->addFile("patients/Anna Keller/wound-photo.jpg", std::string(48000, 'a'));
        phone->addFile("patients/Anna Keller/notes.txt", "Dressing changed, healing well.\n");
        phone->addFile("patients/Ben Ortiz/ecg.pdf", std::string(120000, 'b'));
        phone->useTreeOfFiles({{"Anna Keller", 1}, {"Ben Ortiz", 2}});
        phone->start();
        return phone;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "vandro-devstack: no fake phone: %s\n", failure.what());
        return nullptr;
    }
}

} // namespace

int main()
{
    // The ports and the key are those the default build configuration names.
    std::unique_ptr<LocalStack> made;
    try {
        made = std::make_unique<LocalStack>(LocalStackPorts{18080, 18081, 18082, 18083}, vandro::config::firebaseApiKey,
                                            vandro::config::firebaseStorageBucket);
    } catch (const PortTaken &taken) {
        std::fprintf(stderr,
                     "vandro-devstack: port %d of 127.0.0.1 is taken by another program (an earlier vandro-devstack?); "
                     "the local stack did not start\n",
                     taken.port());
        return 1;
    }
    LocalStack &stack = *made;
    const SeededDoctor doctor = seedDemoDoctor(stack);
    stack.start();
    const std::unique_ptr<FakeTransferServer> phone = startDemoPhone();

    std::printf("vandro-devstack: REST http://127.0.0.1:18080, identity :18081, storage :18082, database :18083\n");
    std::printf("vandro-devstack: sign in as %s with the password %s\n", doctor.email.c_str(), doctor.password.c_str());
    if (phone)
        std::printf("vandro-devstack: a phone answers Wi-Fi sync at 127.0.0.1:%d\n", phone->port());
    std::printf("vandro-devstack: ready\n");
    std::fflush(stdout);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

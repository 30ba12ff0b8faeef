// vandro-devstack: the local stack on fixed loopback ports with one seeded
// doctor, for trying the application on one machine.
#include "support/local_stack.h"

#include "vandro_config.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main()
{
    // The ports and the key are those the default build configuration names.
    LocalStack stack(LocalStackPorts{18080, 18081, 18082, 18083}, vandro::config::firebaseApiKey,
                     vandro::config::firebaseStorageBucket);
    const SeededDoctor doctor = seedDemoDoctor(stack);
    stack.start();

    std::printf("vandro-devstack: REST http://127.0.0.1:18080, identity :18081, storage :18082, database :18083\n");
    std::printf("vandro-devstack: sign in as %s with the password %s\n", doctor.email.c_str(), doctor.password.c_str());
    std::fflush(stdout);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

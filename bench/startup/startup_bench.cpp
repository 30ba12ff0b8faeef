// Times the start of the runner (Vandro) to the first painted frame of the
// sign-in screen, beside a bare Qt window program started the same way, in
// turns, on the offscreen platform; prints the medians.
//
//   startup_bench <probe library> <runs> <Vandro> <bare window>
//
// Each start is timed from just before the program is spawned; the probe,
// preloaded into it, reports back through a pipe (see startup_probe.cpp).
// The runner shows the splash screen first, which waits a fixed time by
// design before it gives way to the sign-in screen: the figure is the start
// to the splash's first frame plus the end of that wait to the sign-in
// screen's first frame, so only the designed wait is left out; the whole
// time is printed too. Both programs run with the same fresh home folder
// (no stored session, so the runner goes to sign-in) and a first, uncounted
// start of each warms the page cache.

#include "view/init_screen/splash.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// What one start reported, in ms from the spawn.
using Marks = std::map<std::string, double>;

struct Program {
    std::string path;
    std::string classes; // the probe's STARTUP_PROBE_CLASSES
    int waitMs = 0;
};

// Starts `program` with the probe and collects its marks; empty on failure.
Marks start(const Program &program, const std::string &probe, const std::string &home)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name == "HOME" || name.rfind("XDG_", 0) == 0 || name == "QT_QPA_PLATFORM" || name == "LD_PRELOAD")
            continue;
        variables.push_back(text);
    }
    variables.push_back("HOME=" + home);
    variables.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("LD_PRELOAD=" + probe);
    variables.push_back("STARTUP_PROBE_FD=" + std::to_string(channel[1]));
    variables.push_back("STARTUP_PROBE_CLASSES=" + program.classes);
    variables.push_back("STARTUP_PROBE_WAIT_MS=" + std::to_string(program.waitMs));
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = program.path;
    char *argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    // What the programs print is theirs, not the bench's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long spawned = monotonicNs();
    pid_t child = -1;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (failed != 0) {
        close(channel[0]);
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", path.c_str(), std::strerror(failed));
        return {};
    }

    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);

    Marks marks;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        from = end == std::string::npos ? text.size() : end + 1;
        const size_t space = line.rfind(' ');
        if (space == std::string::npos)
            continue;
        marks[line.substr(0, space)] = double(std::atoll(line.c_str() + space + 1) - spawned) / 1e6;
    }
    return marks;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_bench <probe library> <runs> <Vandro> <bare window>\n");
        return 2;
    }
    const std::string probe = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const Program runner{argv[3], "Splash,DesktopLogin", int(Splash::defaultDelay.count())};
    const Program bare{argv[4], "QMainWindow", 0};

    char folder[] = "/tmp/vandro-startup-bench.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string home = folder;
    mkdir((home + "/run").c_str(), 0700);

    std::vector<double> runnerTotal, runnerApplication, splash, switchToSignIn, signIn, waited, bareTotal, bareApplication;
    for (int run = -1; run < runs; ++run) {
        const Marks app = start(runner, probe, home);
        const Marks plain = start(bare, probe, home);
        const bool complete = app.count("painted Splash") && app.count("painted DesktopLogin") && app.count("waited")
            && plain.count("painted QMainWindow");
        if (!complete) {
            std::fprintf(stderr, "startup_bench: a start reported no first frame\n");
            return 1;
        }
        if (run < 0)
            continue; // the warm-up
        const double toSplash = app.at("painted Splash");
        const double toSignIn = app.at("painted DesktopLogin") - app.at("waited");
        runnerTotal.push_back(toSplash + toSignIn);
        switchToSignIn.push_back(toSignIn);
        runnerApplication.push_back(app.count("application") ? app.at("application") : 0);
        splash.push_back(toSplash);
        signIn.push_back(app.at("painted DesktopLogin"));
        waited.push_back(app.at("waited"));
        bareTotal.push_back(plain.at("painted QMainWindow"));
        bareApplication.push_back(plain.count("application") ? plain.at("application") : 0);
    }
    std::string remove = "rm -rf '" + home + "'";
    (void)std::system(remove.c_str());

    std::printf("startup: %d starts of each, in turns, offscreen; medians in ms from the spawn\n", runs);
    std::printf("runner: QApplication up %.1f, splash painted %.1f, its %d ms wait ended %.1f, sign-in painted %.1f\n",
                median(runnerApplication), median(splash), runner.waitMs, median(waited), median(signIn));
    std::printf("runner: start to the splash %.1f, end of the wait to the sign-in screen %.1f\n", median(splash),
                median(switchToSignIn));
    std::printf("bare window: QApplication up %.1f, painted %.1f\n", median(bareApplication), median(bareTotal));
    std::printf("startup_ms=%.1f bare_window_ms=%.1f\n", median(runnerTotal), median(bareTotal));
    return 0;
}

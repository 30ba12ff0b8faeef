#include "support/qstring_printer.h"
#include "support/wait_bounds.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <unistd.h>

namespace {

// Stand-ins for what scripts/run starts. Each notes what it does in the file
// named by $events. The stack stays until it is stopped and then dies of the
// signal, as a killed program does.
constexpr const char *readyStack = R"(trap 'kill "$idle"; echo "stack stopped" >>"$events"; trap - TERM; kill -TERM $$' TERM
echo "stack started" >>"$events"
echo "vandro-devstack: sign in as doctor@vandro.test with the password vandro-demo"
echo "vandro-devstack: ready"
sleep 600 & idle=$!
wait "$idle"
)";

constexpr const char *stackOnATakenPort = R"(echo "stack started" >>"$events"
echo "vandro-devstack: port 18082 of 127.0.0.1 is taken by another program (an earlier vandro-devstack?); the local stack did not start" >&2
exit 1
)";

constexpr const char *closedWindow = R"(echo "window started" >>"$events"
)";

constexpr const char *failingWindow = R"(echo "window started" >>"$events"
exit 3
)";

// Ctrl-C in the terminal: every process of the script's group gets SIGINT.
constexpr const char *interruptedWindow = R"(echo "window started" >>"$events"
kill -INT 0
)";

struct RunCase {
    const char *name;
    const char *stack;
    const char *window;
    QProcess::ExitStatus exitStatus;
    int exitCode; // the signal that ended the script, for a crash exit
    QStringList events;
    QStringList saidOnError;
};

void PrintTo(const RunCase &c, std::ostream *out)
{
    *out << c.name;
}

// The real scripts/run in a tree whose set-up steps and build do nothing
// and whose stack and window are the case's stand-ins.
class RunScript : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        for (const char *folder : {"scripts", "bin", "build/tests", "build/runner", "tmp"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANDRO_RUN_SCRIPT), path("scripts/run")));
        writeProgram("scripts/install-deps", "");
        writeProgram("scripts/fetch-fonts", "");
        writeProgram("bin/cmake", "");
        writeProgram("build/tests/vandro-devstack", GetParam().stack);
        writeProgram("build/runner/Vandro", GetParam().window);
    }

    QString path(const char *relative) const { return tree.filePath(QString::fromLatin1(relative)); }

    void writeProgram(const char *relative, const char *body) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/usr/bin/env bash\nevents='" + path("events").toUtf8() + "'\n" + body);
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QStringList events() const
    {
        QFile file(path("events"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tree;
};

TEST_P(RunScript, StartsTheWindowOnlyOnAReadyStackAndLeavesNothingBehind)
{
    const RunCase &c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
    environment.insert(QStringLiteral("PATH"), path("bin") + ':' + environment.value(QStringLiteral("PATH")));
    QProcess run;
    run.setProcessEnvironment(environment);
    // A group of its own, as a terminal gives it, so an interrupt reaches
    // the script and what it started and nothing else.
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    run.start(path("scripts/run"), {});
    const bool ended = run.waitForFinished(workTimeoutMs);
    if (!ended) {
        ::kill(-static_cast<pid_t>(run.processId()), SIGKILL);
        run.waitForFinished(workTimeoutMs);
    }
    ASSERT_TRUE(ended);

    const QString said = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), c.exitStatus) << said.toStdString();
    EXPECT_EQ(run.exitCode(), c.exitCode) << said.toStdString();
    EXPECT_EQ(events(), c.events);
    for (const QString &words : c.saidOnError)
        EXPECT_TRUE(said.contains(words)) << said.toStdString();
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunScript,
    ::testing::Values(
        RunCase{"TakenPortStartsNoWindow", stackOnATakenPort, closedWindow, QProcess::NormalExit, 1,
                {"stack started"},
                {"port 18082 of 127.0.0.1", "scripts/run: the local stack did not start"}},
        RunCase{"ClosedWindowStopsTheStackAndExitsZero", readyStack, closedWindow, QProcess::NormalExit, 0,
                {"stack started", "window started", "stack stopped"}, {}},
        RunCase{"FailingWindowGivesItsStatus", readyStack, failingWindow, QProcess::NormalExit, 3,
                {"stack started", "window started", "stack stopped"}, {}},
        RunCase{"InterruptStopsTheStack", readyStack, interruptedWindow, QProcess::CrashExit, SIGINT,
                {"stack started", "window started", "stack stopped"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

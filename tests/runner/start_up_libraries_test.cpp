#include "support/wait_bounds.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StartUp {
    bool splashMade = false;
    QStringList loaded; // every file the dynamic loader mapped
    QString output;
};

// Runs the program until its first screen is made, in a fresh process with
// a fresh home folder (so nothing an earlier test loaded counts), with the
// dynamic loader logging every file it maps.
StartUp startUpToTheSplash()
{
    StartUp run;
    QTemporaryDir home; // private to its owner, as a runtime folder must be
    if (!home.isValid())
        return run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VANDRO_RUNNER_EXECUTABLE), QStringList());
    // The splash screen writes its name once it is made.
    const QRegularExpression splashLine(QStringLiteral("^SPLASH$"), QRegularExpression::MultilineOption);
    while (!(run.splashMade = splashLine.match(run.output).hasMatch()) && program.waitForReadyRead(workTimeoutMs))
        run.output += QString::fromLocal8Bit(program.readAll());
    program.kill();
    program.waitForFinished(workTimeoutMs);

    // "<pid>: file=<name> [0];  needed by <object> [0]", or "dynamically loaded by"
    const QRegularExpression mapped(QStringLiteral("file=(\\S+) \\[\\d+\\];  (needed|dynamically loaded) by"));
    for (auto match = mapped.globalMatch(run.output); match.hasNext();)
        run.loaded.append(match.next().captured(1));
    return run;
}

TEST(StartUpLibraries, TheFirstScreenLoadsNoLibraryThatOnlyLaterWorkNeeds)
{
    const StartUp run = startUpToTheSplash();
    ASSERT_TRUE(run.splashMade) << run.output.right(3000).toStdString();
    ASSERT_FALSE(run.loaded.filter(QStringLiteral("libApp.so")).isEmpty()) << run.output.left(3000).toStdString();
    const std::string loaded = run.loaded.join('\n').toStdString();

    // Transfers come later in a run, or never.
    EXPECT_TRUE(run.loaded.filter(QStringLiteral("libcurl")).isEmpty()) << loaded;
    // The splash's logo is read by Qt's own PNG reader, without the image plug-ins.
    EXPECT_TRUE(run.loaded.filter(QStringLiteral("/imageformats/")).isEmpty()) << loaded;
}

} // namespace

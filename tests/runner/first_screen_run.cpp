/*
 * Starts `program` headless with a fresh temporary home and runtime folder. It reads the merged
 * output until a line that is exactly "SPLASH" appears or no output arrives within workTimeoutMs.
 * It then kills the process and collects every file the dynamic loader reported mapping.
 */
#include "runner/first_screen_run.h"

#include "support/wait_bounds.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

FirstScreenRun runToTheFirstScreen(const QString &program, QProcessEnvironment environment,
                                   const QString &workingFolder)
{
    FirstScreenRun run;
    // QTemporaryDir removes the folder when the function returns, after the process has been
    // killed and waited for.
    QTemporaryDir home; // private to its owner, as a runtime folder must be
    if (!home.isValid())
        return run;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With LD_DEBUG=files the loader logs each file it maps; the merged channels put that log into
    // the output.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
    process.start(program, QStringList());
    // The splash screen writes its name once it is made.
    const QRegularExpression splashLine(QStringLiteral("^SPLASH$"), QRegularExpression::MultilineOption);
    // The match is tested before each read, so output that already holds the line stops the loop.
    // splashMade stays false when the output stops or the process ends first.
    while (!(run.splashMade = splashLine.match(run.output).hasMatch()) && process.waitForReadyRead(workTimeoutMs))
        run.output += QString::fromLocal8Bit(process.readAll());
    // When the program could not start, the reason is appended so the failure message shows it.
    if (process.error() == QProcess::FailedToStart)
        run.output += process.errorString();
    process.kill();
    process.waitForFinished(workTimeoutMs);

    // "<pid>: file=<name> [0];  needed by <object> [0]", or "dynamically loaded by"
    const QRegularExpression mapped(QStringLiteral("file=(\\S+) \\[\\d+\\];  (needed|dynamically loaded) by"));
    // Each match captures the mapped file's name, whether it was needed at link time or loaded
    // later.
    for (auto match = mapped.globalMatch(run.output); match.hasNext();)
        run.loaded.append(match.next().captured(1));
    return run;
}

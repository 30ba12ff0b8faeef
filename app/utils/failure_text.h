#pragma once

#include "utils/app_exception.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>

// The text of a caught failure as the log and the pages show it: the
// failure's own text ("Exception: <message>" for the system's own).
QString failureText(const std::exception_ptr &failure);

// What befell one file (or folder) of a folder, as the doctor knows both:
// its path below the folder, the folder by its own name ("" when there is
// none to name), and why in plain words.
struct FileFailure {
    QString file;
    QString folder;
    QString reason;

    bool operator==(const FileFailure &) const = default;
};

// `"<file>" in "<folder>": <reason>`. Files that failed alike share their
// reason, those of one folder their folder (`"a.pdf", "b.pdf" in "Labs",
// "c.pdf" in "Scans": <reason>`), each reason naming its first ten files,
// then how many more there are, as listedPaths does; reasons follow one
// another, in the order they came ("; "). Names are shown as pathText::shown
// writes them.
QString fileFailureText(const QList<FileFailure> &failures);

// `"<name>"`, the name as pathText::shown writes it.
QString quotedName(const QString &name);

// Paths for a message, each as pathText::shown writes it: the first ten,
// then how many more there are ("a, b and 3 more").
QString listedPaths(const QStringList &paths);

// Why the disk refused, in plain words to follow a file's name: "no space
// left on the disk" for ENOSPC; the system's own text in lower case for a
// refusal without words of its own; for no error number, that the disk gave
// no reason.
QString diskFailureReason(int error);

// The reason a folder is missing, in plain words, with why it could not be
// made: "the folder could not be made (no space left on the disk)".
QString folderNotMadeReason(const QString &reason);

// A failure that names what failed in the system's words, with the reason in
// plain words to follow a file's name ("no space left on the disk").
class ExplainedFailure : public AppException {
public:
    ExplainedFailure(const QString &message, QString reason);
    // "<what>: <the system's text for `error`>", explained by diskFailureReason.
    static ExplainedFailure ofDisk(const QString &what, int error);

    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Runs an operation that nobody awaits; what it fails with goes to the
// developer log of `category` as "<what> failed: <failure>".
QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what);

#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>

// The text of a caught failure as the log and the pages show it: the
// failure's own text ("Exception: <message>" for the system's own).
QString failureText(const std::exception_ptr &failure);

// What befell one file of a folder, as the doctor knows both:
// `"<file>" in "<folder>": <reason>`, and how many other files fared alike
// ("(and 2 more files)"). Names are shown as pathText::shown writes them.
QString fileFailureText(const QString &file, const QString &folder, const QString &reason, qsizetype others = 0);

// Why the disk refused, in plain words to follow a file's name: "no space
// left on the disk" for ENOSPC; the system's own text in lower case for a
// refusal without words of its own.
QString diskFailureReason(int error);

// Runs an operation that nobody awaits; what it fails with goes to the
// developer log of `category` as "<what> failed: <failure>".
QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what);

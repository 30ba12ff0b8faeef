#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>

// The text of a caught failure as the log and the pages show it: the
// failure's own text ("Exception: <message>" for the system's own).
QString failureText(const std::exception_ptr &failure);

// Runs an operation that nobody awaits; what it fails with goes to the
// developer log of `category` as "<what> failed: <failure>".
QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what);

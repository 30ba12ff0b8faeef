/*
 * Supplies the shared parts of the picker interface: a save prompt that first reduces the proposed
 * name and turns any dialog failure into an error, and the name reduction itself.
 */
#include "platform/file_dialogs.h"

#include "utils/app_exception.h"

#include <QDebug>

#include <exception>

FileDialogs::~FileDialogs() = default;

QCoro::Task<std::optional<QString>> FileDialogs::saveLocationSafely(QString suggestedName)
{
    const QString proposed = baseFileName(suggestedName);
    try {
        co_return co_await saveLocation(proposed);
    } catch (const std::exception &error) {
        qInfo().noquote() << "pickSaveLocationSafe error:" << QString::fromUtf8(error.what());
    } catch (...) {
        qInfo().noquote() << "pickSaveLocationSafe error: unknown failure";
    }
    // Not a cancel: the caller must tell the user the file was not saved.
    throw AppException(QStringLiteral("The save dialog could not be opened."));
}

QString FileDialogs::baseFileName(const QString &name)
{
    // The later separator wins. For "a/b\c.txt" the indices are 1 and 3, so the result is "c.txt".
    // With no separator both are -1, and mid(0) keeps the whole name.
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString base = name.mid(slash + 1);
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return base;
}

/*
 * Builds the texts that name folders and files in refusals, failures and log lines. itemOf reduces
 * a path to its part below a folder, folding a folder's marker and metadata file into the folder
 * itself; itemText and fileFailureShown build on it, and failureReason picks the shortest fitting
 * reason from the known failure types.
 */
#include "controller/drive_logging.h"

#include "controller/storage_layout.h"
#include "platform/http/http_error.h"
#include "utils/app_exception.h"
#include "utils/logging.h"
#include "utils/path_text.h"

#include <utility>

VANDRO_LOGGING_CATEGORY(lcDrive, "vandro.drive")

QString folderExistsText(const QString &path)
{
    return QStringLiteral("The folder \"%1\" already exists").arg(pathText::shown(pathText::lastSegment(path)));
}

QString nameExistsText(const QString &path)
{
    // Everything before the last slash, empty when there is none: "12/Scans/x.pdf" reports "x.pdf"
    // in "Scans".
    const QString folder = path.left(qMax(path.lastIndexOf(QLatin1Char('/')), 0));
    return QStringLiteral("\"%1\" already exists in \"%2\"")
        .arg(pathText::shown(pathText::lastSegment(path)), pathText::shown(pathText::lastSegment(folder)));
}

FileFailure itemOf(const QString &folder, const QString &path, QString reason)
{
    // Example: folder "/a/Scans", path "/a/Scans/Sub/.keep" gives relative "Sub/.keep", trimmed to
    // "Sub", so item "Sub" in "Scans"; path "/a/Scans/.keep" trims to empty and yields "Scans"
    // alone. A path outside the folder also yields the folder alone.
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    QString relative = path.startsWith(base + QLatin1Char('/')) ? path.mid(base.size() + 1) : QString();
    const QString name = pathText::lastSegment(relative);
    if (name == QLatin1String(StorageLayout::markerName) || name == QLatin1String(StorageLayout::metaFileName))
        relative.truncate(qMax(relative.lastIndexOf(QLatin1Char('/')), 0));
    const QString folderName = pathText::lastSegment(base);
    if (relative.isEmpty())
        return {folderName, QString(), std::move(reason)};
    return {relative, folderName, std::move(reason)};
}

QString itemText(const QString &path)
{
    // The folder is the path's own parent, so the item is always one name in its parent's name.
    const FileFailure item = itemOf(path.left(qMax(path.lastIndexOf(QLatin1Char('/')), 0)), path, QString());
    return item.folder.isEmpty() ? quotedName(item.file)
                                 : quotedName(item.file) + QStringLiteral(" in ") + quotedName(item.folder);
}

QString fileFailureShown(const std::exception &failure, const QString &path)
{
    // Only an ExplainedFailure is rewritten around the file's name; other failures keep their own
    // text.
    if (const auto *disk = dynamic_cast<const ExplainedFailure *>(&failure))
        return AppException(itemText(path) + QStringLiteral(": ") + disk->reason()).text();
    return QString::fromUtf8(failure.what());
}

void logCaughtFailure(const QString &what)
{
    qCDebug(lcDrive).noquote() << pathText::shown(what + QStringLiteral(": ") + failureText(std::current_exception()));
}

QString renameIncompleteText(const QList<FileFailure> &failures)
{
    return QStringLiteral("Rename incomplete, the folder keeps its name: ") + fileFailureText(failures);
}

QString failureReason(const std::exception_ptr &failure)
{
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const ExplainedFailure &error) {
        reason = error.reason();
    } catch (const AppException &error) {
        reason = error.message();
    } catch (const HttpError &error) {
        reason = error.reason();
    } catch (...) {
    }
    // Each handler supplies a reason from its type; an unknown type or an empty reason falls back
    // to the whole failure text.
    return reason.isEmpty() ? failureText(failure) : reason;
}

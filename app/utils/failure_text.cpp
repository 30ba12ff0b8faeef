/*
 * Turns failures into texts for the log and for messages. Single failures are read from an
 * exception_ptr. Paths and per-file failures are listed, naming at most ten and counting the rest.
 * errno values are put into plain words. Unawaited tasks are logged, and ExplainedFailure pairs a
 * system message with a plain reason.
 */
#include "utils/failure_text.h"

#include "utils/path_text.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

QString failureText(const std::exception_ptr &failure)
{
    try {
        // A null failure yields an empty text. A thrown object that is not a std::exception reads
        // "Unknown failure".
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
    return QString();
}

namespace {

// What a message names of a list; the rest it counts.
constexpr qsizetype namedAtMost = 10;

// `listed`, then how many of `all` it leaves out.
QString withTheRest(QString listed, qsizetype all, qsizetype named)
{
    // For 13 paths with 10 named, this adds " and 3 more".
    if (all > named)
        listed += QStringLiteral(" and %1 more").arg(all - named);
    return listed;
}

} // namespace

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + pathText::shown(name) + QLatin1Char('"');
}

QString listedPaths(const QStringList &paths)
{
    QStringList named;
    for (const QString &path : paths.mid(0, namedAtMost))
        named.append(pathText::shown(path));
    return withTheRest(named.join(QStringLiteral(", ")), paths.size(), named.size());
}

QString fileFailureText(const QList<FileFailure> &failures)
{
    struct Folder {
        QString name;
        QStringList files;
    };
    struct Reason {
        QString text;
        QList<Folder> folders;
        qsizetype files = 0;
    };
    QList<Reason> reasons;
    // Linear searches keep both the reasons and their folders in the order first seen. Equal
    // reason texts are merged wherever they occur.
    for (const FileFailure &failure : failures) {
        auto reason = std::find_if(reasons.begin(), reasons.end(),
                                   [&failure](const Reason &known) { return known.text == failure.reason; });
        if (reason == reasons.end())
            reason = reasons.insert(reasons.end(), Reason{failure.reason, {}});
        auto folder = std::find_if(reason->folders.begin(), reason->folders.end(),
                                   [&failure](const Folder &known) { return known.name == failure.folder; });
        if (folder == reason->folders.end())
            folder = reason->folders.insert(reason->folders.end(), Folder{failure.folder, {}});
        folder->files.append(failure.file);
        // Counts every file of the reason, including the ones that will not be named, so the
        // "more" count is right.
        ++reason->files;
    }
    QStringList texts;
    for (const Reason &reason : reasons) {
        QStringList places;
        qsizetype named = 0;
        for (const Folder &folder : reason.folders) {
            // The ten-name cap is shared across the folders of one reason. With 8 files in one
            // folder and 5 in the next, the second folder names 2, and the text ends " and 3 more:
            // <reason>".
            if (named == namedAtMost)
                break;
            QStringList names;
            for (const QString &file : folder.files.mid(0, namedAtMost - named))
                names.append(quotedName(file));
            named += names.size();
            QString place = names.join(QStringLiteral(", "));
            // A folder with an empty name is listed with no " in" part.
            if (!folder.name.isEmpty())
                place += QStringLiteral(" in ") + quotedName(folder.name);
            places.append(place);
        }
        texts.append(withTheRest(places.join(QStringLiteral(", ")), reason.files, named) + QStringLiteral(": ")
                     + reason.text);
    }
    return texts.join(QStringLiteral("; "));
}

QString diskFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no space left on the disk");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    case EACCES:
    // EACCES and EPERM both read as a permission refusal.
    case EPERM:
        return QStringLiteral("no permission to write there");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EIO:
        return QStringLiteral("the disk failed to read or write");
    case EFBIG:
        return QStringLiteral("the file is too large for the disk");
    case 0:
        // A Qt call may leave no error number behind; never "success".
        return QStringLiteral("the disk gave no reason");
    default:
        break;
    }
    // Other numbers use the generic system text, with its first letter lowered to follow a file
    // name.
    QString text = QString::fromStdString(std::generic_category().message(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString folderNotMadeReason(const QString &reason)
{
    return QStringLiteral("the folder could not be made (%1)").arg(reason);
}

// Awaits the task and catches anything it throws. The failure is logged under `category` and then
// swallowed, so the returned task never fails.
QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCDebug(category).noquote() << what << "failed:" << pathText::shown(failureText(std::current_exception()));
    }
}

ExplainedFailure::ExplainedFailure(const QString &message, QString reason)
    : AppException(message)
    , m_reason(std::move(reason))
{
}

ExplainedFailure ExplainedFailure::ofDisk(const QString &what, int error)
{
    // The message keeps the system's own wording. diskFailureReason supplies the plain reason for
    // the same error number.
    return ExplainedFailure(what + QStringLiteral(": ") + QString::fromStdString(std::generic_category().message(error)),
                            diskFailureReason(error));
}

#include "utils/failure_text.h"

#include "utils/count_text.h"
#include "utils/path_text.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

QString failureText(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
    return QString();
}

QString fileFailureText(const QString &file, const QString &folder, const QString &reason, qsizetype others)
{
    QString text = QStringLiteral("\"%1\" in \"%2\": %3").arg(pathText::shown(file), pathText::shown(folder), reason);
    if (others > 0)
        text += QStringLiteral(" (and %1)").arg(countText(others, QStringLiteral("more file"), QStringLiteral("more files")));
    return text;
}

QString diskFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no space left on the disk");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    case EACCES:
    case EPERM:
        return QStringLiteral("no permission to write there");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EIO:
        return QStringLiteral("the disk failed to read or write");
    case EFBIG:
        return QStringLiteral("the file is too large for the disk");
    default:
        break;
    }
    QString text = QString::fromStdString(std::generic_category().message(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCDebug(category).noquote() << what << "failed:" << failureText(std::current_exception());
    }
}

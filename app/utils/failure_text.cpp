#include "utils/failure_text.h"

#include <stdexcept>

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

QCoro::Task<> logged(QCoro::Task<> task, const QLoggingCategory &(*category)(), QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCDebug(category).noquote() << what << "failed:" << failureText(std::current_exception());
    }
}

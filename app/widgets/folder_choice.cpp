/*
 * Wraps the platform folder chooser in a coroutine that yields a path or nothing. Any thrown
 * failure becomes a debug log line and, if the context widget still exists, a failure snack bar.
 */
#include "widgets/folder_choice.h"

#include "platform/file_dialogs.h"
#include "utils/failure_text.h"
#include "widgets/scoped_service.h"
#include "widgets/snack_bar.h"
#include "widgets/widgets_logging.h"

QCoro::Task<std::optional<QString>> chooseFolder(QPointer<QWidget> context, QString confirmText)
{
    std::optional<QString> chosen;
    QString failure;
    try {
        chosen = co_await scopedService<FileDialogs>().chooseFolder(confirmText);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        qCDebug(lcWidgets).noquote() << QStringLiteral("Folder chooser failed: %1").arg(failure);
        if (context)
            SnackBar::show(context, QStringLiteral("Could not choose a folder: %1").arg(failure), SnackBar::Kind::failure,
                           4000);
        co_return std::nullopt;
    }
    // An empty path from the chooser counts as no choice.
    if (!chosen || chosen->isEmpty())
        co_return std::nullopt;
    co_return chosen;
}

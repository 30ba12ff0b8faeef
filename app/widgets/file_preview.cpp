/*
 * Passes FileDialogs::saveLocationSafely's result or exception straight through.
 */
#include "widgets/file_preview.h"

#include "platform/file_dialogs.h"

QCoro::Task<std::optional<QString>> pickSaveLocationSafe(FileDialogs &dialogs, QString suggestedName)
{
    co_return co_await dialogs.saveLocationSafely(suggestedName);
}

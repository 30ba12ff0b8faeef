/*
 * Builds a save result for each outcome and the text a dialog shows after a refusal or a failure.
 */
#include "widgets/records/record_save_result.h"

RecordSaveResult RecordSaveResult::accepted(const QString &warning)
{
    RecordSaveResult result;
    result.outcome = Outcome::accepted;
    result.warning = warning;
    return result;
}

RecordSaveResult RecordSaveResult::refused(const QString &message)
{
    RecordSaveResult result;
    result.outcome = Outcome::refused;
    result.message = message;
    return result;
}

RecordSaveResult RecordSaveResult::nameTaken(const QString &message)
{
    RecordSaveResult result;
    result.outcome = Outcome::nameTaken;
    result.message = message;
    return result;
}

RecordSaveResult RecordSaveResult::failed(std::exception_ptr failure, const QString &message)
{
    RecordSaveResult result;
    result.outcome = Outcome::failed;
    result.failure = std::move(failure);
    result.message = message;
    return result;
}

QString RecordSaveResult::problemText(const QString &refusedText, const QString &failedText) const
{
    // Every outcome other than refused takes failedText, nameTaken included.
    const QString text = outcome == Outcome::refused ? refusedText : failedText;
    // Example: refused with message M gives refusedText, a newline and M; with an empty message,
    // only refusedText.
    return message.isEmpty() ? text : text + QLatin1Char('\n') + message;
}

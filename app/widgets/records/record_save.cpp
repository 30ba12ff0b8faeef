/*
 * Runs a save's steps as a coroutine nobody awaits, logs a failure, emits ended once and then
 * schedules its own deletion.
 */
#include "widgets/records/record_save.h"

#include "utils/failure_text.h"

#include <QDebug>
#include <QPointer>

RecordSave::RecordSave() = default;

void RecordSave::run(QCoro::Task<RecordSaveResult> steps, QString failureLine)
{
    m_running = true;
    (void)awaitSteps(std::move(steps), std::move(failureLine));
}

QCoro::Task<> RecordSave::awaitSteps(QCoro::Task<RecordSaveResult> steps, QString failureLine)
{
    const QPointer<RecordSave> self(this);
    // The steps never throw: every failure is part of the result.
    const RecordSaveResult result = co_await std::move(steps);
    // The failure is logged before the self check, so it reaches the console even after the object
    // is gone.
    if (result.outcome == RecordSaveResult::Outcome::failed && !failureLine.isEmpty())
        qInfo().noquote() << failureLine + failureText(result.failure);
    if (!self)
        co_return;
    m_running = false;
    emit ended(result);
    deleteLater();
}

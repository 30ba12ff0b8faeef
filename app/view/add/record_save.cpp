#include "view/add/record_save.h"

#include <QPointer>

RecordSave::RecordSave() = default;

void RecordSave::run(QCoro::Task<RecordSaveResult> steps)
{
    m_running = true;
    (void)awaitSteps(std::move(steps));
}

QCoro::Task<> RecordSave::awaitSteps(QCoro::Task<RecordSaveResult> steps)
{
    const QPointer<RecordSave> self(this);
    // The steps never throw: every failure is part of the result.
    const RecordSaveResult result = co_await std::move(steps);
    if (!self)
        co_return;
    m_running = false;
    emit ended(result);
    deleteLater();
}

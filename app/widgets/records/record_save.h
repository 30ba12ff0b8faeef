#pragma once

#include "widgets/records/record_save_result.h"

#include <QCoroTask>
#include <QObject>

// One running save of a record dialog. It runs to its end even when the
// dialog that started it has closed, tells its end once and then deletes
// itself, so the page that opened the dialog can wait for it.
class RecordSave : public QObject {
    Q_OBJECT
public:
    RecordSave();

    // Awaits `steps` (started by the caller after connecting to ended()).
    // A failure goes to the console after `failureLine`, when one is given,
    // also once the dialog has closed.
    void run(QCoro::Task<RecordSaveResult> steps, QString failureLine = QString());
    bool isRunning() const { return m_running; }

signals:
    void ended(const RecordSaveResult &result);

private:
    QCoro::Task<> awaitSteps(QCoro::Task<RecordSaveResult> steps, QString failureLine);

    bool m_running = false;
};

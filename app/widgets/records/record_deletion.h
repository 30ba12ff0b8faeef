#pragma once

#include "model/request/delete_patients_request.h"
#include "model/response/delete_patients_response.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// One record's deletion: its storage folder through DriveProvider, then the
// record on the REST server. The id and the folder are checked before
// anything is deleted: a folder path that is not one record folder of the
// signed-in doctor (empty, the doctor's id alone, ".." and the like) is
// refused. The deletion runs to its end even when the dialog that started it
// has closed, and deletes itself once it has told its end.
class RecordDeletion : public QObject {
    Q_OBJECT
public:
    RecordDeletion();

    // Runs the deletion, once.
    void start(QString folderId, QString patientId);
    bool isRunning() const { return m_running; }

    // Looks up the repository and sends the request.
    static QCoro::Task<DeletePatientsResponse> deletePatients(DeletePatientsRequest request);

signals:
    // `deleted` when the server confirmed; otherwise `failure` says why.
    void ended(bool deleted, const QString &failure);

private:
    QCoro::Task<> run(QString folderId, QString patientId);
    void end(bool deleted, const QString &failure);

    bool m_started = false;
    bool m_running = false;
};

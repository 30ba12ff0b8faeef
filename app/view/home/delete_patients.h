#pragma once

#include "model/request/delete_patients_request.h"
#include "model/response/delete_patients_response.h"

#include <QCoroTask>
#include <QWidget>

class LoadingWidget;
class QAbstractButton;

// The confirmation dialog that deletes one record of any kind: first its
// storage folder through DriveProvider, then the record on the server.
// Its route ends with true after a completed deletion and with nothing when
// Cancel closes it. The record id and the folder are checked before
// anything is deleted: a folder path that is not one record folder of the
// signed-in doctor (empty, the doctor's id alone, ".." and the like) is
// refused. Every failure ends the busy state with a message.
class DeletePatients : public QWidget {
    Q_OBJECT
public:
    static constexpr int closeDelayMs = 400;

    DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent = nullptr);
    ~DeletePatients() override;

    bool isLoading() const { return m_isLoading; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *deleteButton() const { return m_delete; }
    LoadingWidget *loadingWidget() const { return m_loading; }
    // The message of the last failure or refusal, "" when there was none.
    const QString &failureMessage() const { return m_failure; }

    QCoro::Task<DeletePatientsResponse> deletePatients(DeletePatientsRequest request);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> onDelete();
    void setLoading(bool loading);
    void fail(const QString &message);
    void finish(const QVariant &result);

    QString m_folderId;
    QString m_patientId;
    QString m_patientName;
    bool m_isLoading = false;
    QString m_failure;
    QAbstractButton *m_cancel;
    QAbstractButton *m_delete;
    LoadingWidget *m_loading;
};

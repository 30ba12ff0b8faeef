#pragma once

#include "widgets/dialog_frame.h"

class QAbstractButton;
class RecordDeletion;

// The confirmation dialog that deletes one record of any kind (a
// RecordDeletion: its storage folder, then the record on the server). Its
// route ends with true the dialogs' pause (DialogFrame::closeDelayMs) after
// a completed deletion and with nothing when Cancel closes it, also while a
// deletion runs, which then goes on to its end. Every failure ends the busy
// state with a message. A press of Delete while a deletion runs, or after one
// has succeeded, does nothing.
class DeletePatients : public DialogFrame {
    Q_OBJECT
public:
    DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent = nullptr);
    ~DeletePatients() override;

    bool isLoading() const { return isBusy(); }
    QAbstractButton *deleteButton() const;
    // The message of the last failure or refusal, "" when there was none.
    const QString &failureMessage() const { return m_failure; }

signals:
    // A press of Delete started `deletion`, which may outlive the dialog.
    void deletionStarted(RecordDeletion *deletion);

private:
    void onDelete();
    void onDeletionEnded(bool deleted, const QString &failure);
    void fail(const QString &message);
    void finish(const QVariant &result);

    QString m_folderId;
    QString m_patientId;
    QString m_patientName;
    bool m_deleted = false;
    QString m_failure;
};

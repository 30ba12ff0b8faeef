#pragma once

#include <QWidget>

class LoadingWidget;
class QAbstractButton;
class RecordDeletion;

// The confirmation dialog that deletes one record of any kind (a
// RecordDeletion: its storage folder, then the record on the server). Its
// route ends with true the dialogs' pause (DialogFrame::closeDelayMs) after
// a completed deletion and with nothing when Cancel closes it, also while a
// deletion runs, which then goes on to its end. Every failure ends the busy state with a message. A press of
// Delete while a deletion runs, or after one has succeeded, does nothing.
class DeletePatients : public QWidget {
    Q_OBJECT
public:
    DeletePatients(QString folderId, QString patientId, QString patientName, QWidget *parent = nullptr);
    ~DeletePatients() override;

    bool isLoading() const { return m_isLoading; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *deleteButton() const { return m_delete; }
    LoadingWidget *loadingWidget() const { return m_loading; }
    // The message of the last failure or refusal, "" when there was none.
    const QString &failureMessage() const { return m_failure; }

    QSize sizeHint() const override;

signals:
    // A press of Delete started `deletion`, which may outlive the dialog.
    void deletionStarted(RecordDeletion *deletion);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onDelete();
    void onDeletionEnded(bool deleted, const QString &failure);
    void setLoading(bool loading);
    void fail(const QString &message);
    void finish(const QVariant &result);

    QString m_folderId;
    QString m_patientId;
    QString m_patientName;
    bool m_isLoading = false;
    bool m_deleted = false;
    QString m_failure;
    QAbstractButton *m_cancel;
    QAbstractButton *m_delete;
    LoadingWidget *m_loading;
};

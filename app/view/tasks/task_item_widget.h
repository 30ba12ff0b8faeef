#pragma once

#include "controller/tasks/background_task.h"

#include <QWidget>

class ElidedLabel;
class QFrame;
class QLabel;
class QToolButton;
class TaskIconLabel;
class TaskProgressBar;
class TaskProgressRing;

// One job in the tasks panel: its direction, name and state, a progress
// ring or a retry button, and under that the progress and byte counts of a
// running copy or the text of a failure.
class TaskItemWidget : public QWidget {
    Q_OBJECT
public:
    explicit TaskItemWidget(const BackgroundTask &task, QWidget *parent = nullptr);

    const BackgroundTask &task() const;
    void setTask(const BackgroundTask &task);
    // Indigo while the job runs, otherwise faint.
    QColor borderColor() const;

signals:
    // The retry button was pressed; carries the job's id.
    void retryRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BackgroundTask m_task;
    TaskIconLabel *m_direction;
    ElidedLabel *m_name;
    QLabel *m_status;
    TaskProgressRing *m_ring;
    QToolButton *m_retry;
    TaskIconLabel *m_statusIcon;
    QWidget *m_progressPart;
    TaskProgressBar *m_bar;
    QLabel *m_percent;
    QLabel *m_bytes;
    QFrame *m_errorBox;
    ElidedLabel *m_error;
};

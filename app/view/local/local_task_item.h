#pragma once

#include "controller/tasks/background_task.h"

#include <QWidget>

class ElidedLabel;
class QLabel;
class QPushButton;
class TaskIconLabel;
class TaskProgressBar;

// One copy job in the local files page's tasks dialog: its direction, name
// and status icon, a 6 px bar at its progress, and "Failed" with a "Retry"
// button or the progress as a whole percentage. The status colours icons,
// bar and text.
class LocalTaskItem : public QWidget {
    Q_OBJECT
public:
    explicit LocalTaskItem(const BackgroundTask &task, QWidget *parent = nullptr);

    void setTask(const BackgroundTask &task);
    const BackgroundTask &task() const { return m_task; }
    QString statusText() const;
    QPushButton *retryButton() const { return m_retry; }

    // The colour of a status: grey waiting, dark running, green done, red
    // failed.
    static QColor statusColor(TaskStatus status);
    // The progress as the item writes it: 0.999 is "99%".
    static QString percentText(double progress);

signals:
    void retryRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BackgroundTask m_task;
    TaskIconLabel *m_direction;
    ElidedLabel *m_name;
    TaskIconLabel *m_statusIcon;
    TaskProgressBar *m_bar;
    QLabel *m_status;
    QPushButton *m_retry;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class BackgroundTaskManager;
class DialogRoute;
class LocalTaskItem;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The local files page's own "Background Tasks" dialog: every copy job of
// the shared BackgroundTaskManager, newest first, finished and failed ones
// included, or "No active tasks" while there is none; a failed job can be
// retried, and "Clear Completed" removes the finished and failed ones.
// Follows the manager while it is open.
class LocalTasksDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 500;
    static constexpr int boxMaxHeight = 500;

    explicit LocalTasksDialog(QWidget *parent = nullptr);

    // The dialog on a scrim that closes it when tapped.
    static DialogRoute *route();

    const QList<LocalTaskItem *> &items() const { return m_items; }
    bool showsNoTasks() const;
    QPushButton *clearCompletedButton() const { return m_clear; }
    QPushButton *closeButton() const { return m_close; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<BackgroundTaskManager> m_manager;
    QStackedLayout *m_pages;
    QWidget *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_listColumn;
    QList<LocalTaskItem *> m_items;
    QPushButton *m_clear;
    QPushButton *m_close;
};

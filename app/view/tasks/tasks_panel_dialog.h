#pragma once

#include "framework/dialog_route.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BackgroundTaskManager;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class TaskItemWidget;
class TaskProgressBar;
class TaskStatBadge;

// "Background Tasks": every copy job of the shared BackgroundTaskManager
// with its state, progress and failure, where the user retries a failed job,
// clears the finished ones and closes the dialog. It keeps no state of its
// own and follows the manager while it is open.
class TasksPanelDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 520;
    static constexpr int panelMaxHeight = 550;

    explicit TasksPanelDialog(QWidget *parent = nullptr);

    // The panel on a scrim that closes it when tapped, ready for
    // Navigator::push.
    static DialogRoute *route();

    // 1023 -> "1023 B", 1024 -> "1.0 KB", 1572864 -> "1.5 MB",
    // 1073741824 -> "1.00 GB".
    static QString _formatBytes(qint64 bytes);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_buildHeader();
    QWidget *_buildProgressSummary();
    QWidget *_buildTasksList();
    QWidget *_buildFooter();
    void refresh();
    void closePanel();

    QPointer<BackgroundTaskManager> m_manager;
    QWidget *m_summary = nullptr;
    TaskProgressBar *m_overallBar = nullptr;
    QLabel *m_overallText = nullptr;
    TaskStatBadge *m_active = nullptr;
    TaskStatBadge *m_done = nullptr;
    TaskStatBadge *m_failed = nullptr;
    QStackedLayout *m_listPages = nullptr;
    QWidget *m_emptyPage = nullptr;
    QWidget *m_rowsPage = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<TaskItemWidget *> m_rows;
    QLabel *m_totalText = nullptr;
    QPushButton *m_clearCompleted = nullptr;
};

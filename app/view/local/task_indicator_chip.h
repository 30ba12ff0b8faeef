#pragma once

#include "widgets/ink_button.h"

#include <QPointer>

class BackgroundTaskManager;
class QLabel;
class TaskProgressRing;

// The chip of the local pages' headers while copy jobs wait or run: a ring
// at the jobs' overall progress and "<n> active". Hidden while none is
// active; a tap opens the tasks dialog (clicked()). Follows the shared
// BackgroundTaskManager.
class TaskIndicatorChip : public InkButton {
    Q_OBJECT
public:
    explicit TaskIndicatorChip(QWidget *parent = nullptr);

    QString text() const;
    double ringValue() const;

private:
    void refresh();

    QPointer<BackgroundTaskManager> m_manager;
    TaskProgressRing *m_ring;
    QLabel *m_text;
};

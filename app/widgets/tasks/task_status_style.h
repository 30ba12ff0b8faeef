#pragma once

#include "controller/tasks/task_status.h"

#include <QColor>
#include <QString>

// How a job's state shows: its colour, its status icon and its text.
struct TaskStatusStyle {
    QColor color;
    QString icon;
    QString text;

    static TaskStatusStyle of(TaskStatus status);
};

/*
 * Turns a job status into its "TaskStatus." text, which the job log prints.
 */
#include "controller/tasks/task_status.h"

QString taskStatusText(TaskStatus status)
{
    switch (status) {
    case TaskStatus::pending:
        return QStringLiteral("TaskStatus.pending");
    case TaskStatus::inProgress:
        return QStringLiteral("TaskStatus.inProgress");
    case TaskStatus::completed:
        return QStringLiteral("TaskStatus.completed");
    case TaskStatus::failed:
        return QStringLiteral("TaskStatus.failed");
    }
    // Only a value outside the four enumerators gets here, giving an empty string.
    return {};
}

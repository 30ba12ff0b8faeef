/*
 * Turns a job type into its "TaskType." text; a value outside both gives an empty string.
 */
#include "controller/tasks/task_type.h"

QString taskTypeText(TaskType type)
{
    switch (type) {
    case TaskType::upload:
        return QStringLiteral("TaskType.upload");
    case TaskType::download:
        return QStringLiteral("TaskType.download");
    }
    return {};
}

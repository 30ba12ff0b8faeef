#pragma once

#include <QString>

// Where a copy job stands: pending -> inProgress -> completed or failed.
enum class TaskStatus { pending, inProgress, completed, failed };

// "TaskStatus." followed by the value's name.
QString taskStatusText(TaskStatus status);

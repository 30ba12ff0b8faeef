#pragma once

#include <QString>

// The direction of a copy job as the user sees it; both are local copies.
enum class TaskType { upload, download };

// "TaskType.upload" or "TaskType.download".
QString taskTypeText(TaskType type);

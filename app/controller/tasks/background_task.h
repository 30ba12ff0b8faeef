#pragma once

#include "controller/tasks/task_status.h"
#include "controller/tasks/task_type.h"

#include <QString>

#include <optional>

// One copy job. The manager owns and changes it; screens read copies.
struct BackgroundTask {
    // A new pending job copying `sourcePath` into `destinationFolder` under
    // the source's own name. `createdMs` is the creation time in
    // milliseconds since the epoch; it makes the id, which is not unique.
    static BackgroundTask create(TaskType type, const QString &sourcePath, const QString &destinationFolder,
                                 qint64 createdMs);

    QString id;
    QString name;
    TaskType type = TaskType::upload;
    QString sourcePath;
    QString destinationPath;
    TaskStatus status = TaskStatus::pending;
    double progress = 0;
    std::optional<QString> error;
    qint64 totalBytes = 0;
    qint64 transferredBytes = 0;
};

/*
 * Builds a new pending copy job from a source path and the folder it goes into.
 */
#include "controller/tasks/background_task.h"

#include <QDir>
#include <QFileInfo>

BackgroundTask BackgroundTask::create(TaskType type, const QString &sourcePath, const QString &destinationFolder,
                                      qint64 createdMs)
{
    // The last segment, also when the path ends in "/".
    const QString name = QFileInfo(QDir::cleanPath(sourcePath)).fileName();
    BackgroundTask task;
    // With createdMs 5 and source "/x/a.txt/", the id is "5_a.txt" and, for folder "/d", the
    // destination is "/d/a.txt".
    task.id = QString::number(createdMs) + QLatin1Char('_') + name;
    task.name = name;
    task.type = type;
    task.sourcePath = sourcePath;
    task.destinationPath = QDir(destinationFolder).filePath(name);
    return task;
}

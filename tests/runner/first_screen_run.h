#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct FirstScreenRun {
    bool splashMade = false;
    QStringList loaded; // every file the dynamic loader mapped
    QString output;
};

// Runs `program` from `workingFolder` until its first screen is made, in a
// fresh process with a fresh home folder (so nothing an earlier test loaded
// counts) and `environment` otherwise, with the dynamic loader logging every
// file it maps.
FirstScreenRun runToTheFirstScreen(const QString &program, QProcessEnvironment environment,
                                   const QString &workingFolder = QString());

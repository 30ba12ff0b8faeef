#pragma once

#include <QDateTime>
#include <QString>

// A row of the local folders page.
struct FolderItem {
    QString path; // absolute
    QString name; // last segment of the path
    QDateTime modified;
    int itemCount = 0;

    // The age of `modified`, then its date as d/M/yyyy.
    QString formattedDate(const QDateTime &now = QDateTime::currentDateTime()) const;
};

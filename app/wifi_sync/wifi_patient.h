#pragma once

#include <QJsonValue>
#include <QString>

// One patient folder the phone offers for selection.
struct WifiPatient {
    QString name;           // the selection key matched against tree paths
    qint64 fileCount = 0;   // 0 when the phone sends none

    // Throws AppException unless `value` is an object with a text "name".
    static WifiPatient fromJson(const QJsonValue &value);
};

#pragma once

#include <QString>

// What the storage card shows for the quota texts: the amount as the texts
// stand, the bar's fill and the percentage used.
struct StorageUsage {
    QString amountText;
    // 0 to 1.
    qreal barFill = 0;
    QString percentText;

    // A text that is not a finite number counts as 0; so does the share when
    // the total is not above 0.
    static StorageUsage from(const QString &usedGbText, const QString &totalGbText);
};

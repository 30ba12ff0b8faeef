#pragma once

#include "view/details/kit/kit_fade.h"

#include <QHash>
#include <QObject>
#include <QString>

// The pointer's effects on the rows of a painted list, each running over
// 200 ms: one fade per row (or per row part) that the pointer is over or has
// just left. A fade that has run back to rest is dropped.
class FolderRowFades : public QObject {
    Q_OBJECT
public:
    explicit FolderRowFades(QObject *parent = nullptr);

    // Turns `key` on and every other key off.
    void hoverOnly(const QString &key);
    void leaveAll();
    qreal progress(const QString &key) const;

signals:
    void changed();

private:
    // Drops `fade` once it has run back to rest.
    void settle(KitFade *fade);

    QHash<QString, KitFade *> m_fades;
};

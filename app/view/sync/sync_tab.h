#pragma once

#include <QCoroTask>
#include <QWidget>

// A tab of the sync centre. The page asks it before closing it while a sync
// it started runs, since closing it ends or forgets that sync.
class SyncTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // True while a sync started in this tab runs.
    virtual bool isSyncing() const = 0;
    // True when the tab may close now although it syncs.
    virtual QCoro::Task<bool> confirmClose() = 0;
};

#pragma once

#include "view/main/header_layout.h"

#include <QCoroTask>
#include <QWidget>

class DeferredRefresh;
class DriveProvider;
class IconTile;
class ModeCard;
class StorageCard;

// The row above the main view's page area: the storage card with the
// active backend's quota, the mode card with the online/offline switch, and
// the profile tile, arranged by the width the header has. It follows every
// change of DriveProvider.
class ModernHeader : public QWidget {
    Q_OBJECT
public:
    explicit ModernHeader(QWidget *parent = nullptr);

    StorageCard *storageCard() const { return m_storage; }
    ModeCard *modeCard() const { return m_mode; }
    IconTile *profileTile() const { return m_profile; }
    const HeaderLayout &arrangement() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void arrange(const HeaderLayout &layout);
    QCoro::Task<> changeSwitch(bool offline);

    DriveProvider &m_drive;
    DeferredRefresh *m_refresh;
    StorageCard *m_storage;
    ModeCard *m_mode;
    IconTile *m_profile;
    HeaderLayout m_layout;
    bool m_arranged = false;
};

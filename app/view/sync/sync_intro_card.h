#pragma once

#include "widgets/rounded_panel.h"

#include <QIcon>

// The dark card at the top of a sync tab (`_buildStatusCard`): a white
// icon, the title and what the tab is for.
class SyncIntroCard : public RoundedPanel {
    Q_OBJECT
public:
    SyncIntroCard(const QIcon &icon, const QString &title, const QString &text, QWidget *parent = nullptr);
};

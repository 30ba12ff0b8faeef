#pragma once

#include "view/main/header_card.h"

class IconTile;
class TextMontserrat;
class ToggleSwitch;

// The header's mode card: a wifi tile, the mode's title and line, and the
// switch, green while online and orange while offline. It shows the mode it
// is given; the switch asks for the other one through toggleRequested.
class ModeCard : public HeaderCard {
    Q_OBJECT
public:
    // The full form's width, its most.
    static constexpr int fullMaxWidth = 320;

    explicit ModeCard(QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    bool offlineMode() const { return m_offline; }
    void setOfflineMode(bool offline);

    TextMontserrat *titleText() const { return m_title; }
    TextMontserrat *lineText() const { return m_line; }
    IconTile *tile() const { return m_tile; }
    ToggleSwitch *modeSwitch() const { return m_switch; }

signals:
    void toggleRequested(bool offline);

private:
    void restyle();

    bool m_compact = false;
    bool m_offline = false;
    IconTile *m_tile;
    TextMontserrat *m_title;
    TextMontserrat *m_line;
    ToggleSwitch *m_switch;
};

/*
 * Shows the mode it is given, in a full or a compact form. Both are kept in two flags. Each setter
 * returns early on an unchanged value and otherwise calls restyle, which rewrites the tile, both
 * texts, the switch and the card's width and padding from the two flags. The switch's request is
 * only forwarded; the card changes mode only when setOfflineMode is called.
 */
#include "view/main/mode_card.h"

#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ModeCard::ModeCard(QWidget *parent)
    : HeaderCard(parent)
    , m_tile(new IconTile(QIcon(), {}, this))
    , m_title(new TextMontserrat(QString(), {}, this))
    , m_line(new TextMontserrat(QString(), {}, this))
    , m_switch(new ToggleSwitch(this))
{
    // Expanding lets the compact form take its share of the header row.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_line);

    auto *row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->addWidget(m_tile);
    row->addLayout(texts, 1);
    row->addWidget(m_switch);
    // The request passes through unchanged; the switch is not flipped here.
    connect(m_switch, &ToggleSwitch::toggleRequested, this, &ModeCard::toggleRequested);
    // The children were built empty, and this first restyle fills them.
    restyle();
}

void ModeCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    restyle();
}

void ModeCard::setOfflineMode(bool offline)
{
    if (offline == m_offline)
        return;
    m_offline = offline;
    restyle();
}

void ModeCard::restyle()
{
    // Green online and orange offline, shared by the tile icon and the switch track.
    const QColor accent = m_offline ? MainViewStyle::offlineOrange : MainViewStyle::onlineGreen;
    m_tile->setIcon(MainViewStyle::icon(m_offline ? QStringLiteral("wifi_off") : QStringLiteral("wifi")));
    m_tile->setLook({.size = m_compact ? 42 : 48,
                     .iconSize = m_compact ? 22 : 24,
                     .radius = 12,
                     .fill = QBrush(m_offline ? MainViewStyle::offlineTint : MainViewStyle::onlineTint),
                     .iconColor = accent});
    m_title->setText(m_offline ? QStringLiteral("Offline Mode") : QStringLiteral("Online Mode"));
    m_title->setStyle({.size = m_compact ? 13.0 : 14.0,
                       .color = MainViewStyle::ink,
                       .weight = 700,
                       .overflow = TextOverflow::Ellipsis,
                       .lineLimit = 1});
    m_line->setText(m_offline ? QStringLiteral("Viewing local data") : QStringLiteral("Connected to cloud"));
    m_line->setStyle({.size = m_compact ? 11.0 : 12.0,
                      .color = MainViewStyle::muted,
                      .weight = 500,
                      .overflow = TextOverflow::Ellipsis,
                      .lineLimit = 2});
    // The switch shows the mode given to the card, not the state of the last tap.
    m_switch->setOn(m_offline);
    m_switch->setTrackColor(accent);
    m_switch->setScale(m_compact ? 0.82 : 0.9);
    // setFixedWidth sets both bounds, so the compact form must reset both to let the layout size
    // it freely.
    if (m_compact) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(fullMaxWidth);
    }
    const int padding = m_compact ? 12 : 16;
    // Relies on the row layout that the constructor set on this card.
    layout()->setContentsMargins(padding, padding, padding, padding);
}

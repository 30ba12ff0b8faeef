/*
 * Lays out one switchable option row and keeps the switch position and track colour in step. A
 * click only passes the requested value to onSwitch. The shown value changes only when setValue is
 * called, so the owner decides whether the change takes effect.
 */
#include "view/sync/option_tile.h"

#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OptionTile::OptionTile(const QIcon &icon, const QString &title, const QString &description,
                       std::function<void(bool)> onSwitch, QWidget *parent)
    : QWidget(parent)
    , m_title(makePlainLabel(title, 15, 600, PanelStyle::ink, nullptr))
    , m_description(makePlainLabel(description, 13, 400, PanelStyle::grey, nullptr))
    , m_switch(new ToggleSwitch)
{
    m_description->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // A null icon leaves the tile out, so the texts start at the row's left edge.
    if (!icon.isNull())
        row->addWidget(new IconTile(icon, {.size = 44, .iconSize = 22, .radius = 12, .fill = PanelStyle::tint,
                                           .iconColor = PanelStyle::dark}));
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // The callback is moved into the lambda, which owns it for as long as the connection lasts.
    connect(m_switch, &ToggleSwitch::toggleRequested, this, [onSwitch = std::move(onSwitch)](bool on) { onSwitch(on); });
    setValue(false);
}

bool OptionTile::value() const
{
    return m_switch->isOn();
}

void OptionTile::setValue(bool on)
{
    m_switch->setOn(on);
    // The track colour is set together with the state: dark when on, the off colour otherwise.
    m_switch->setTrackColor(on ? PanelStyle::dark : PanelStyle::switchOff);
}

void OptionTile::setDescription(const QString &description)
{
    m_description->setText(description);
}

QString OptionTile::title() const
{
    return m_title->text();
}

QString OptionTile::description() const
{
    return m_description->text();
}

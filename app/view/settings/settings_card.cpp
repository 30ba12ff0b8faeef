/*
 * Builds a fixed-width rounded card whose heading row (an icon tile and a bold title) sits above a
 * spaced content column that callers fill through content(); the bottom stretch keeps both at the
 * top of the card.
 */
#include "view/settings/settings_card.h"

#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SettingsCard::SettingsCard(int width, const QString &title, const QIcon &icon, int contentPadding, QWidget *parent)
    : RoundedPanel(parent)
    , m_content(new QVBoxLayout)
{
    setFixedWidth(width);
    auto *heading = new QHBoxLayout;
    // The heading gets back what the content padding takes away, so it always sits `padding` in
    // from the card's edge: with contentPadding 12, the card margin of 12 plus this margin of 24 -
    // 12 = 12 makes 24.
    heading->setContentsMargins(padding - contentPadding, 0, padding - contentPadding, 0);
    heading->setSpacing(12);
    heading->addWidget(new IconTile(icon, {.size = 40, .iconSize = 22, .radius = 12, .fill = PanelStyle::tint,
                                           .iconColor = PanelStyle::dark}));
    heading->addWidget(makePlainLabel(title, 18, 700, PanelStyle::dark, nullptr), 1);
    m_content->setSpacing(12);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(contentPadding, 22, contentPadding, padding);
    column->setSpacing(20);
    column->addLayout(heading);
    column->addLayout(m_content);
    column->addStretch(1);
}

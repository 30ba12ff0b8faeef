/*
 * Builds the sidebar of the wide layout from top to bottom: a brand row, a spaced "SYNC METHODS"
 * caption, one SyncSidebarItem per entry of SyncTabInfo, a stretch, and the hint box. Each item's
 * click is forwarded to the onChoose callback with the item's index. setSelected() then marks
 * exactly the item whose index matches. paintEvent() draws the pale background and the right-hand
 * divider.
 */
#include "view/sync/sync_sidebar.h"

#include "view/sync/sync_sidebar_item.h"
#include "view/sync/sync_tabs.h"
#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"
#include "widgets/rounded_panel.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The grey box at the bottom: an information icon and the hint.
QWidget *hintBox()
{
    // The object name lets the box be found by name.
    auto *box = new RoundedPanel({.fill = PanelStyle::tint, .border = Qt::transparent, .radius = 12});
    box->setObjectName(QStringLiteral("syncHint"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    auto *icon = new QLabel;
    // The icon is tinted at the box's device pixel ratio so it stays sharp on high-density
    // screens.
    icon->setPixmap(tintedPixmap(PanelStyle::icon(QStringLiteral("info")), PanelStyle::grey, 18, box->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel *hint = makePlainLabel(QStringLiteral("Select sync method based on your mobile storage mode"), 13, 400,
                                 PanelStyle::grey, nullptr);
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    return box;
}

} // namespace

SyncSidebar::SyncSidebar(std::function<void(int tab)> onChoose, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    // The right margin is one pixel wider than the left, the width of the divider that
    // paintEvent() draws at the right edge.
    column->setContentsMargins(20, 28, 21, 24);
    column->setSpacing(0);

    auto *brand = new QHBoxLayout;
    brand->setSpacing(12);
    brand->addWidget(new IconTile(PanelStyle::icon(QStringLiteral("sync")),
                                  {.size = 44, .iconSize = 24, .radius = 12, .fill = PanelStyle::dark, .iconColor = Qt::white}));
    brand->addWidget(makePlainLabel(QStringLiteral("Sync Center"), 20, 700, PanelStyle::dark, nullptr), 1);
    column->addLayout(brand);
    column->addSpacing(32);

    QLabel *methods = makePlainLabel(QStringLiteral("SYNC METHODS"), 11, 600, PanelStyle::lightGrey, nullptr);
    QFont spaced = methods->font();
    // 1.2 px of extra spacing between letters for the all-caps caption.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    methods->setFont(spaced);
    column->addWidget(methods);
    column->addSpacing(12);

    // Items are created in tab-index order, so an item's position in m_items equals its tab index;
    // setSelected() relies on this.
    for (int tab = 0; tab < SyncTabInfo::count; ++tab) {
        const SyncTabInfo &info = SyncTabInfo::of(tab);
        auto *item = new SyncSidebarItem(PanelStyle::icon(info.icon), info.title, info.sidebarSubtitle);
        // The lambda captures tab by value, so each item reports its own index.
        connect(item, &QAbstractButton::clicked, this, [onChoose, tab] { onChoose(tab); });
        m_items.append(item);
        column->addWidget(item);
        column->addSpacing(8);
    }
    // The stretch pushes the hint box to the bottom however tall the sidebar is.
    column->addStretch(1);
    column->addWidget(hintBox());
}

void SyncSidebar::setSelected(int tab)
{
    // An index outside 0..count-1 deselects every item.
    for (int index = 0; index < m_items.size(); ++index)
        m_items[index]->setSelected(index == tab);
}

void SyncSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), PanelStyle::paleTint);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), PanelStyle::line);
}

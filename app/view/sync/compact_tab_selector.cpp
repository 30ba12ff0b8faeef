/*
 * Builds a row with one CompactTabButton per SyncTabInfo entry. Each button gets stretch 1, so all
 * share the width equally. A click calls onChoose with that button's index, and setSelected marks
 * only the matching button.
 */
#include "view/sync/compact_tab_selector.h"

#include "view/sync/compact_tab_button.h"
#include "view/sync/sync_tabs.h"
#include "widgets/panel_style.h"

#include <QHBoxLayout>

CompactTabSelector::CompactTabSelector(std::function<void(int tab)> onChoose, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 16, 24, 8);
    row->setSpacing(12);
    for (int tab = 0; tab < SyncTabInfo::count; ++tab) {
        const SyncTabInfo &info = SyncTabInfo::of(tab);
        auto *button = new CompactTabButton(PanelStyle::icon(info.icon), info.title);
        // tab is captured by value, so each lambda keeps its own index after the loop moves on.
        connect(button, &QAbstractButton::clicked, this, [onChoose, tab] { onChoose(tab); });
        m_buttons.append(button);
        row->addWidget(button, 1);
    }
}

void CompactTabSelector::setSelected(int tab)
{
    // An index outside the range deselects every button.
    for (int index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setSelected(index == tab);
}

/*
 * Gives a tab its scrolling content column and returns the scroll area and the inner layout.
 */
#include "view/sync/tab_column.h"

#include "widgets/focus_scroll.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

TabColumn TabColumn::fill(QWidget *tab)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(area);
    // Together with the disabled horizontal scroll bar, this makes the content follow the area's
    // width and scroll only vertically.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(0);
    area->setWidget(content);
    // The outer layout has zero margins so the scroll area fills the whole tab.
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    return {area, layout};
}

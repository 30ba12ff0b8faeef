#include "widgets/table_margins.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

void fitMarginsToTable(QWidget *page, const QMargins &wanted, int tableWidth, const QAbstractScrollArea *rows)
{
    // Rows that scroll are narrower than the header by the scroll bar.
    const int needed = tableWidth + rows->verticalScrollBar()->sizeHint().width();
    QMargins margins = wanted;
    margins.setRight(std::clamp(page->width() - wanted.left() - needed, wanted.left(), wanted.right()));
    page->layout()->setContentsMargins(margins);
    page->layout()->activate();
}

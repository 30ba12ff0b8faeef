#include "view/sync/tab_slot.h"

#include "framework/curves.h"

#include <QVariantAnimation>

TabSlot::TabSlot(QWidget *parent)
    : QWidget(parent)
    , m_slide(new QVariantAnimation(this))
{
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(Curves::ease());
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toInt();
        place();
    });
}

void TabSlot::setContent(QWidget *content, int direction)
{
    // At once, not later: a tab that is left must not take the outcome of
    // a sync that ends in the meantime. Never called from inside the tab.
    delete m_content.data();
    m_content = content;
    content->setParent(this);
    m_slide->stop();
    m_offset = 0;
    if (direction != 0 && isVisible()) {
        m_slide->setStartValue(direction * width());
        m_slide->setEndValue(0);
        m_offset = direction * width();
        m_slide->start();
    }
    place();
    content->show();
}

void TabSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TabSlot::place()
{
    if (m_content)
        m_content->setGeometry(m_offset, 0, width(), height());
}

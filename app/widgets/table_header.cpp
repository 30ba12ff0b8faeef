#include "widgets/table_header.h"

#include "utils/colors.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include <utility>

TableHeader::TableHeader(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    QColor color = AppColors::black;
    color.setAlphaF(0.7f);
    TextMontserrat::Style style;
    style.size = 20;
    style.weight = 400;
    style.color = color;
    style.alignment = Qt::AlignCenter;
    m_title = new TextMontserrat(title, style, this);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addStretch();
}

TextMontserrat *TableHeader::titleText() const
{
    return m_title;
}

void TableHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && isOnTitle(event);
    event->accept();
}

void TableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && isOnTitle(event);
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

bool TableHeader::isOnTitle(const QMouseEvent *event) const
{
    return m_title->geometry().contains(event->position().toPoint());
}

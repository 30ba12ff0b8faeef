/*
 * A header sizes itself from its TextMontserrat title and places that title at its left edge, as
 * wide as titleWidth allows. Its height for a width is the title's height at that title width. A
 * left press and release both on the title run the callback; the title ignores the mouse, so the
 * header gets the events.
 */
#include "widgets/table_header.h"

#include "utils/colors.h"
#include "widgets/text_montserrat.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextMontserrat *TableHeader::titleText() const
{
    return m_title;
}

QSize TableHeader::sizeHint() const
{
    return m_title->sizeHint();
}

QSize TableHeader::minimumSizeHint() const
{
    return m_title->minimumSizeHint();
}

bool TableHeader::hasHeightForWidth() const
{
    return true;
}

int TableHeader::heightForWidth(int width) const
{
    return m_title->heightForWidth(titleWidth(width));
}

int TableHeader::titleWidth(int width) const
{
    // With room for the unwrapped title, it keeps its natural width.
    const int whole = m_title->sizeHint().width();
    if (width >= whole)
        return whole;
    // Wrapped, the title is as narrow as its lines allow, so they stand
    // under each other at the start of the row and not spread over it. No
    // line is narrower than its widest word.
    const QFontMetricsF metrics(m_title->font());
    // Starting at 1 keeps the search above zero for a title with no words.
    int narrowest = 1;
    for (const QString &word : m_title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        narrowest = std::max(narrowest, int(std::ceil(metrics.horizontalAdvance(word))));
    // When even the widest word does not fit, the title takes the whole width.
    if (narrowest >= width)
        return width;
    const int lines = m_title->lineCountForWidth(width);
    int wide = width;
    // Binary search for the smallest width that needs no more lines than `width` does: `wide`
    // always keeps that line count, and `narrowest` moves past any width that needs more lines.
    while (narrowest < wide) {
        const int middle = (narrowest + wide) / 2;
        if (m_title->lineCountForWidth(middle) > lines)
            narrowest = middle + 1;
        else
            wide = middle;
    }
    return wide;
}

void TableHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_title->setGeometry(0, 0, titleWidth(width()), height());
}

void TableHeader::mousePressEvent(QMouseEvent *event)
{
    // Accepted even off the title, so the press does not pass on to the parent.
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

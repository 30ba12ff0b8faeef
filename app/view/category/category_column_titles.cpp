/*
 * Places each column title over the text area of the matching row cell. It takes the cell and
 * text-area geometry from CategoryRowDelegate, so the titles and the row texts line up at every
 * width. The height follows the width: heightForWidth takes the tallest title once wrapped. A
 * resize or a new inset places the titles again.
 */
#include "view/category/category_column_titles.h"

#include "view/category/category_row_delegate.h"
#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"

#include <algorithm>

CategoryColumnTitles::CategoryColumnTitles(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    // Each title becomes a TableHeader whose tap handler does nothing.
    for (const QString &title : titles)
        m_headers.append(new TableHeader(title, [] {}, this));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList CategoryColumnTitles::titles() const
{
    QStringList titles;
    for (const TableHeader *header : m_headers)
        titles.append(header->titleText()->text());
    return titles;
}

void CategoryColumnTitles::setRightInset(int inset)
{
    m_rightInset = inset;
    // Narrower columns may wrap a title onto more lines.
    updateGeometry();
    placeTitles();
}

QList<QRect> CategoryColumnTitles::areas(int width) const
{
    QList<QRect> areas;
    // The row is narrowed by the inset. With a width of 800 and an inset of 6, the cells are laid
    // out across 794.
    const QRect row(0, 0, width - m_rightInset, CategoryRowDelegate::rowHeight);
    for (const QRect &cell : CategoryRowDelegate::cells(row))
        areas.append(CategoryRowDelegate::textArea(cell));
    return areas;
}

bool CategoryColumnTitles::hasHeightForWidth() const
{
    return true;
}

int CategoryColumnTitles::heightForWidth(int width) const
{
    const QList<QRect> room = areas(width);
    int height = 0;
    // Cells always number four, so titles beyond the fourth get no area and are neither measured
    // nor placed.
    for (qsizetype i = 0; i < m_headers.size() && i < room.size(); ++i)
        height = std::max(height, m_headers.at(i)->heightForWidth(std::max(1, room.at(i).width())));
    return height;
}

QSize CategoryColumnTitles::sizeHint() const
{
    // Width 0 leaves the width to the layout, and the height is the one for the current width.
    return QSize(0, heightForWidth(width()));
}

void CategoryColumnTitles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTitles();
}

void CategoryColumnTitles::placeTitles()
{
    const QList<QRect> room = areas(width());
    for (qsizetype i = 0; i < m_headers.size() && i < room.size(); ++i)
        m_headers.at(i)->setGeometry(room.at(i).left(), 0, std::max(0, room.at(i).width()), height());
}

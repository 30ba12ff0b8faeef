#include "view/category/category_column_titles.h"

#include "widgets/table_header.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>

CategoryColumnTitles::CategoryColumnTitles(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto *header = new TableHeader(titles.at(i), [] {}, this);
        m_headers.append(header);
        row->addWidget(header, i == 0 ? 3 : 1);
    }
}

QStringList CategoryColumnTitles::titles() const
{
    QStringList titles;
    for (const TableHeader *header : m_headers)
        titles.append(header->titleText()->text());
    return titles;
}

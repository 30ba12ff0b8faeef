#pragma once

#include <QStringList>
#include <QWidget>

class TableHeader;

// The column titles over the rows of the categories and fields pages,
// lined up with the rows' cells (3 : 1 : 1 : 1). A tap changes nothing.
class CategoryColumnTitles : public QWidget {
    Q_OBJECT
public:
    explicit CategoryColumnTitles(const QStringList &titles, QWidget *parent = nullptr);

    QStringList titles() const;

private:
    QList<TableHeader *> m_headers;
};

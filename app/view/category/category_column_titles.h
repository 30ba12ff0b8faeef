#pragma once

#include <QStringList>
#include <QWidget>

class TableHeader;

// The column titles over the rows of the categories and fields pages, each
// where the rows put the texts of its column (3 : 1 : 1 : 1), so a title
// keeps the rows' gap to the next one; one without room on a line wraps.
// A tap changes nothing.
class CategoryColumnTitles : public QWidget {
    Q_OBJECT
public:
    explicit CategoryColumnTitles(const QStringList &titles, QWidget *parent = nullptr);

    QStringList titles() const;
    // The room the rows' scroll bar takes at the right, left out here too.
    void setRightInset(int inset);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where each title stands in titles `width` wide, over the rows' cells.
    QList<QRect> areas(int width) const;
    void placeTitles();

    QList<TableHeader *> m_headers;
    int m_rightInset = 0;
};

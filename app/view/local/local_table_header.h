#pragma once

#include "view/local/local_columns.h"

#include <QStringList>
#include <QWidget>

// The title row above a local page's rows: the select-all box (when it has
// one), "Name", the middle columns' titles and "Actions", placed as the
// rows below place their columns.
class LocalTableHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 44;

    LocalTableHeader(const LocalColumns::Plan &columns, QStringList middleTitles, QWidget *parent = nullptr);

    void setColumns(const LocalColumns::Plan &columns, QStringList middleTitles, bool checkBox);
    // The room the rows' scroll bar takes at the right, left out here too.
    void setRightInset(int inset);
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    bool hasCheckBox() const { return m_checkBox; }
    QStringList titles() const;
    QRect checkRect() const;
    // Where the titles stand: the columns of the rows below.
    LocalColumns columns() const;

signals:
    void checkTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LocalColumns::Plan m_plan;
    QStringList m_middleTitles;
    bool m_checkBox = true;
    bool m_ticked = false;
    int m_rightInset = 0;
};

#pragma once

#include <QWidget>

class ModernCheckbox;
class TableHeaderText;

// The column titles of the folders table over the rows' own columns: the
// select-all checkbox, then "Name" (from the picture on, three parts of the
// width), "Registration Date" (one part) and "Actions" (100 px).
class FolderTableHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    explicit FolderTableHeader(QWidget *parent = nullptr);

    // Checked, partly or not: as the selection stands against the listing.
    void setState(Qt::CheckState state);
    ModernCheckbox *selectAllBox() const { return m_box; }
    // The narrowest width of the header and its rows at which every title
    // and every date shows whole.
    int wholeWidth() const;
    // The room the rows' scroll bar takes at the right, left out here too.
    void setRightInset(int inset);

signals:
    void selectAllTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTitles();

    ModernCheckbox *m_box;
    TableHeaderText *m_name;
    TableHeaderText *m_date;
    TableHeaderText *m_actions;
    int m_rightInset = 0;
};

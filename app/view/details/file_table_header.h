#pragma once

#include <QWidget>

class ModernCheckbox;
class TableHeaderText;

// The column titles of the files table over the rows' own columns: the
// select-all checkbox in its 32 px column, then "Name" (from the picture
// on), "Date Created", "Size", "Modified" and "Actions" (120 px).
class FileTableHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    explicit FileTableHeader(QWidget *parent = nullptr);

    // Checked, partly or not: as the selection stands against the rows shown.
    void setState(Qt::CheckState state);
    ModernCheckbox *selectAllBox() const { return m_box; }
    QStringList titles() const;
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
    TableHeaderText *m_created;
    TableHeaderText *m_size;
    TableHeaderText *m_modified;
    TableHeaderText *m_actions;
    int m_rightInset = 0;
};

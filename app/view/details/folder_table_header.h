#pragma once

#include <QWidget>

class ModernCheckbox;

// The column titles of the folders table, "Name" (three parts of the width),
// "Registration Date" (one part) and "Actions" (100 px), after the
// select-all checkbox.
class FolderTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit FolderTableHeader(QWidget *parent = nullptr);

    // Checked, partly or not: as the selection stands against the listing.
    void setState(Qt::CheckState state);
    ModernCheckbox *selectAllBox() const { return m_box; }

signals:
    void selectAllTapped();

private:
    ModernCheckbox *m_box;
};

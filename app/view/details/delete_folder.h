#pragma once

#include "view/details/delete_entry_dialog.h"

// The dialog that deletes one sub-folder with everything in it: "Delete
// <name>", Cancel and Delete. It closes with true closeDelayMs after the
// deletion has ended and without a result on Cancel. A failed deletion says
// so and leaves the dialog open; presses while a deletion runs do nothing.
class DeleteFolder : public DeleteEntryDialog {
    Q_OBJECT
public:
    DeleteFolder(QString title, QString path, QString name, QWidget *parent = nullptr);

    bool isDeleting() const { return m_deleting; }

    QCoro::Task<> _delete() override;

private:
    QString m_path;
    bool m_deleting = false;
    bool m_deleted = false;
};

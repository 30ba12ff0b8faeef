#pragma once

#include "view/details/delete_entry_dialog.h"

// The last question before one file is deleted: "Are you sure ?", "Delete
// <name>", Cancel and Delete. It closes with true once the file is deleted,
// with the failure's text when the deletion failed (for the page to tell),
// and without a result on Cancel or for a blank path. While it deletes, a
// spinner covers it and both buttons are disabled.
class DeleteFile : public DeleteEntryDialog {
    Q_OBJECT
public:
    DeleteFile(QString name, QString path, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }

    QCoro::Task<> _delete() override;

private:
    void setLoading(bool loading);

    QString m_path;
    bool m_isLoading = false;
};

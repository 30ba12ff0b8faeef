#pragma once

#include "view/details/folder_dialog_frame.h"

#include <QCoroTask>

// The last question before one file is deleted: "Are you sure ?", "Delete
// <name>", Cancel and Delete. It closes with true once the file is deleted,
// with the failure's text when the deletion failed (for the page to tell),
// and without a result on Cancel or for a blank path. While it deletes, a
// spinner covers it and both buttons are disabled.
class DeleteFile : public FolderDialogFrame {
    Q_OBJECT
public:
    DeleteFile(QString name, QString path, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString bodyText() const;

    // Runs the deletion as the Delete button does.
    QCoro::Task<> _delete();

private:
    void setLoading(bool loading);

    QString m_name;
    QString m_path;
    bool m_isLoading = false;
};

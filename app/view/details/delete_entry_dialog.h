#pragma once

#include "widgets/dialog_frame.h"

#include <QCoroTask>

// The frame of the dialogs that delete one named file or folder: the body
// "Delete <name>" in a 341 x 180 box, Cancel that closes without a result,
// and the Delete button that runs the subclass's deletion.
class DeleteEntryDialog : public DialogFrame {
    Q_OBJECT
public:
    DeleteEntryDialog(const QString &title, QString name, QWidget *parent = nullptr);

    QString bodyText() const;

    // Runs the deletion as the Delete button does.
    virtual QCoro::Task<> _delete() = 0;

protected:
    // The grey of the body text.
    static QColor bodyColour();

private:
    QString m_name;
};

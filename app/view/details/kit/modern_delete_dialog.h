#pragma once

#include "view/details/kit/kit_question_dialog.h"

class DialogButton;

// The kit's delete question: a red icon tile, a title, the question naming
// the item, and Cancel (result false) and Delete (result true).
class ModernDeleteDialog : public KitQuestionDialog {
    Q_OBJECT
public:
    ModernDeleteDialog(const KitStyle &style, const QString &title, const QString &itemName, const QIcon &icon,
                       QWidget *parent = nullptr);

    DialogButton *cancelButton() const { return m_cancel; }
    DialogButton *deleteButton() const { return m_delete; }

private:
    DialogButton *m_cancel;
    DialogButton *m_delete;
};

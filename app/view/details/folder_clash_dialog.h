#pragma once

#include "view/details/kit/kit_question_dialog.h"

class DialogButton;

// Asked before a folder download writes into a place that already holds a
// folder of the same name: Merge into it (files there that differ are asked
// about next), Keep Both (the copy takes a numbered name) or Cancel. It
// closes with the chosen Answer as an int; a cancel closes it without a
// result.
class FolderClashDialog : public KitQuestionDialog {
    Q_OBJECT
public:
    enum class Answer { merge, keepBoth };

    explicit FolderClashDialog(const QString &folderName, QWidget *parent = nullptr);

    DialogButton *cancelButton() const { return m_cancel; }
    DialogButton *keepBothButton() const { return m_keepBoth; }
    DialogButton *mergeButton() const { return m_merge; }

private:
    DialogButton *m_cancel;
    DialogButton *m_keepBoth;
    DialogButton *m_merge;
};

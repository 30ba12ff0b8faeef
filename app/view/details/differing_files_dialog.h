#pragma once

#include "view/details/kit/kit_question_dialog.h"

class DialogButton;

// Asked before a folder download that merges into a local folder writes
// anything, when files there hold other bytes than the downloaded copies:
// replace them, keep the user's own (the rest is still written) or cancel.
// It closes with the chosen Answer as an int; a cancel closes it without a
// result.
class DifferingFilesDialog : public KitQuestionDialog {
    Q_OBJECT
public:
    enum class Answer { replace, keep };

    DifferingFilesDialog(const QString &folderName, int count, QWidget *parent = nullptr);

    DialogButton *cancelButton() const { return m_cancel; }
    DialogButton *keepButton() const { return m_keep; }
    DialogButton *replaceButton() const { return m_replace; }

private:
    DialogButton *m_cancel;
    DialogButton *m_keep;
    DialogButton *m_replace;
};

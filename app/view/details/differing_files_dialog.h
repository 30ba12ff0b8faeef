#pragma once

#include "view/details/kit/kit_question_dialog.h"

#include <QStringList>

class DialogButton;
class QLabel;

// Asked before a folder download that merges into a local folder writes
// anything, when files there hold other bytes than the downloaded copies:
// replace them, keep the user's own (the rest is still written) or cancel.
// Under the question it names the first of those files, by their paths in
// the folder, and how many more there are. It closes with the chosen Answer
// as an int; a cancel closes it without a result.
class DifferingFilesDialog : public KitQuestionDialog {
    Q_OBJECT
public:
    enum class Answer { replace, keep };

    // The most files it names.
    static constexpr qsizetype filesNamed = 3;

    DifferingFilesDialog(const QString &folderName, const QStringList &files, QWidget *parent = nullptr);

    // The lines under the question, as written before any eliding.
    const QStringList &fileLines() const { return m_fileLines; }
    DialogButton *cancelButton() const { return m_cancel; }
    DialogButton *keepButton() const { return m_keep; }
    DialogButton *replaceButton() const { return m_replace; }

private:
    QStringList m_fileLines;
    DialogButton *m_cancel;
    DialogButton *m_keep;
    DialogButton *m_replace;
};

#pragma once

#include "platform/file_dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Scripted pickers. Each call takes the next scripted answer, whatever kind
// of dialog it is; with none left the user cancels. Every call is recorded.
class FakeFileDialogs : public FileDialogs {
public:
    enum class Kind { OpenFile, OpenFiles, SaveLocation, ChooseFolder };

    struct Call {
        Kind kind;
        QList<FileTypeGroup> groups;  // the open dialogs' type filter
        QString text;                 // the suggested name or the confirm text
    };

    // The user picks `paths` (one for the single-choice dialogs).
    void answer(QStringList paths);
    void cancel();
    // The dialog cannot be shown: the call throws std::runtime_error(message).
    void fail(QString message);

    const QList<Call> &calls() const { return m_calls; }

    QCoro::Task<std::optional<QString>> openFile(QList<FileTypeGroup> groups) override;
    QCoro::Task<QStringList> openFiles(QList<FileTypeGroup> groups) override;
    QCoro::Task<std::optional<QString>> saveLocation(QString suggestedName) override;
    QCoro::Task<std::optional<QString>> chooseFolder(QString confirmText) override;

private:
    struct Answer {
        QStringList paths;
        QString failure;  // non-empty: throw
    };

    QStringList next(Kind kind, QList<FileTypeGroup> groups, QString text);
    std::optional<QString> nextSingle(Kind kind, QList<FileTypeGroup> groups, QString text);

    std::deque<Answer> m_answers;
    QList<Call> m_calls;
};

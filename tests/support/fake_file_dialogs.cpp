/*
 * Answers picker calls from a queue of scripted answers. Each dialog method records its call, then
 * next pops the front answer, whatever dialog it was scripted for. That answer is thrown as its
 * failure or returned as its paths; an empty queue returns nothing. Single-choice dialogs go
 * through nextSingle, which keeps only the first path.
 */
#include "support/fake_file_dialogs.h"

#include <stdexcept>
#include <utility>

void FakeFileDialogs::answer(QStringList paths)
{
    m_answers.push_back(Answer{std::move(paths), QString()});
}

void FakeFileDialogs::cancel()
{
    // An answer with no paths and no failure, which next returns as an empty list: a cancel.
    m_answers.push_back(Answer{});
}

void FakeFileDialogs::fail(QString message)
{
    m_answers.push_back(Answer{QStringList(), std::move(message)});
}

QStringList FakeFileDialogs::next(Kind kind, QList<FileTypeGroup> groups, QString text)
{
    m_calls.append(Call{kind, std::move(groups), std::move(text)});
    if (m_answers.empty())
        return {};
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    // The call is recorded and its answer consumed before the throw, so a failure uses up one
    // scripted answer.
    if (!answer.failure.isEmpty())
        throw std::runtime_error(answer.failure.toStdString());
    return answer.paths;
}

std::optional<QString> FakeFileDialogs::nextSingle(Kind kind, QList<FileTypeGroup> groups, QString text)
{
    const QStringList paths = next(kind, std::move(groups), std::move(text));
    // E.g. answer({"a", "b"}) gives "a" here, and an empty list gives nullopt.
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::openFile(QList<FileTypeGroup> groups)
{
    co_return nextSingle(Kind::OpenFile, std::move(groups), QString());
}

QCoro::Task<QStringList> FakeFileDialogs::openFiles(QList<FileTypeGroup> groups)
{
    co_return next(Kind::OpenFiles, std::move(groups), QString());
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::saveLocation(QString suggestedName)
{
    co_return nextSingle(Kind::SaveLocation, QList<FileTypeGroup>(), std::move(suggestedName));
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::chooseFolder(QString confirmText)
{
    co_return nextSingle(Kind::ChooseFolder, QList<FileTypeGroup>(), std::move(confirmText));
}

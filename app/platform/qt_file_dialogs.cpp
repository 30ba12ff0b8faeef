/*
 * Shows the file pickers with QFileDialog. Each picker builds an unparented dialog through
 * newDialog, sets its mode and filters, then hands ownership to answer, which opens it without
 * blocking and awaits its finished signal. The single-choice pickers keep the first chosen path
 * through first; a cancelled dialog gives an empty list or nothing.
 */
#include "platform/qt_file_dialogs.h"

#include <QCoroSignal>
#include <QFileDialog>

#include <memory>

namespace {
std::unique_ptr<QFileDialog> newDialog(QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    // No parent: a window that closes meanwhile cannot take the dialog (and
    // the waiting caller) with it.
    auto dialog = std::make_unique<QFileDialog>();
    // Application-modal because the dialog has no parent window to be modal to.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    return dialog;
}

// Shows `dialog` and gives the chosen paths; empty when cancelled.
QCoro::Task<QStringList> answer(std::unique_ptr<QFileDialog> dialog)
{
    // open() returns at once; the coroutine resumes on finished, whose int is the dialog's result
    // code.
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    if (result != QDialog::Accepted)
        co_return QStringList();
    // The dialog is destroyed when this frame ends, after its selection has been read.
    co_return dialog->selectedFiles();
}

std::optional<QString> first(const QStringList &paths)
{
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}
} // namespace

QCoro::Task<std::optional<QString>> QtFileDialogs::openFile(QList<FileTypeGroup> groups)
{
    auto dialog = newDialog(QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(groups));
    const QStringList paths = co_await answer(std::move(dialog));
    co_return first(paths);
}

QCoro::Task<QStringList> QtFileDialogs::openFiles(QList<FileTypeGroup> groups)
{
    auto dialog = newDialog(QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(groups));
    co_return co_await answer(std::move(dialog));
}

QCoro::Task<std::optional<QString>> QtFileDialogs::saveLocation(QString suggestedName)
{
    auto dialog = newDialog(QFileDialog::AnyFile, QFileDialog::AcceptSave);
    dialog->selectFile(suggestedName);
    const QStringList paths = co_await answer(std::move(dialog));
    co_return first(paths);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::chooseFolder(QString confirmText)
{
    auto dialog = newDialog(QFileDialog::Directory, QFileDialog::AcceptOpen);
    // Hides files, so only folders can be picked; the accept button keeps its own label unless a
    // confirm text is given.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!confirmText.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, confirmText);
    const QStringList paths = co_await answer(std::move(dialog));
    co_return first(paths);
}

QStringList QtFileDialogs::nameFilters(const QList<FileTypeGroup> &groups)
{
    QStringList filters;
    for (const FileTypeGroup &group : groups) {
        QStringList patterns;
        for (const QString &extension : group.extensions)
            patterns << QStringLiteral("*.") + extension;
        // A group with no extensions matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // A group labelled Images with png and jpg gives "Images (*.png *.jpg)".
        filters << QStringLiteral("%1 (%2)").arg(group.label, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

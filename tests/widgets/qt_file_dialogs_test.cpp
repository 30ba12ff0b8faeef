/*
 * Tests QtFileDialogs, which shows real QFileDialogs. nameFilters turns type groups into filter
 * strings. saveLocation and chooseFolder return a pending task at once and finish it when the
 * dialog is accepted or rejected. Each dialog test runs the call inside a coroutine held by
 * Awaited, finds the shown dialog among the top-level widgets and closes it by hand.
 */
#include "support/test_window.h"

#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The first visible QFileDialog among the top-level windows, or null; tests poll it because the
// dialog appears only after events are processed.
QFileDialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(QtFileDialogsTest, TypeGroupsBecomeNameFilters)
{
    // A group with no extensions becomes a match-all "*" filter.
    const QList<FileTypeGroup> groups{{QStringLiteral("Images"), {QStringLiteral("png"), QStringLiteral("jpg")}},
                                      {QStringLiteral("Files"), {}}};
    EXPECT_EQ(QtFileDialogs::nameFilters(groups), QStringList({"Images (*.png *.jpg)", "Files (*)"}));
}

// The dialogs open without a nested event loop: the call returns a pending
// task at once, and the answer arrives when the user closes the dialog.
TEST(QtFileDialogsTest, TheSaveDialogProposesTheNameAndGivesTheChosenPath)
{
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    // The coroutine turns the optional into a QVariant so Awaited can hold it; an invalid QVariant
    // means no path came back.
    Awaited pending([](QtFileDialogs &d) -> QCoro::Task<QVariant> {
        const std::optional<QString> path = co_await d.saveLocation(QStringLiteral("report.pdf"));
        co_return path ? QVariant(*path) : QVariant();
    }(dialogs));

    QTRY_VERIFY(shownDialog());
    QFileDialog *dialog = shownDialog();
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Still pending while the dialog is open, which shows the call did not block in a loop of its
    // own.
    EXPECT_FALSE(pending.done());
    dialog->setDirectory(dir.path());
    dialog->selectFile(QStringLiteral("report.pdf"));
    static_cast<QDialog *>(dialog)->accept();

    QTRY_VERIFY(pending.done());
    EXPECT_EQ(pending.result().toString(), dir.filePath(QStringLiteral("report.pdf")));
}

TEST(QtFileDialogsTest, ACancelledFolderChoiceGivesNothing)
{
    QtFileDialogs dialogs;
    Awaited pending([](QtFileDialogs &d) -> QCoro::Task<QVariant> {
        const std::optional<QString> path = co_await d.chooseFolder(QStringLiteral("Use Folder"));
        // "nothing" marks the cancel so it differs from any path that could come back.
        co_return path ? QVariant(*path) : QVariant(QStringLiteral("nothing"));
    }(dialogs));

    QTRY_VERIFY(shownDialog());
    QFileDialog *dialog = shownDialog();
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Use Folder");
    dialog->reject();

    QTRY_VERIFY(pending.done());
    EXPECT_EQ(pending.result().toString(), "nothing");
}

} // namespace

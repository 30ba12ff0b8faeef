/*
 * Helpers for the local page tests: read back the rows a list draws, click its viewport, read the
 * current snack bar, and answer or read the confirm dialog on top of the navigator. Both dialog
 * helpers find the ConfirmDialog through waitForScreen, so they must be called after the step that
 * pushes the dialog. answerDelete then waits until the bulk action is no longer busy.
 */
#include "localpages/local_pages_fixture.h"

#include "widgets/confirm_dialog.h"
#include "widgets/dialog_action_button.h"
#include "widgets/snack_bar.h"

#include <QLabel>

QList<LocalRow> LocalPagesTest::rowsOf(const LocalRowList *rows)
{
    QList<LocalRow> shown;
    for (int index = 0; index < rows->rowCount(); ++index)
        shown.append(rows->row(index));
    return shown;
}

QStringList LocalPagesTest::namesOf(const LocalRowList *rows)
{
    QStringList names;
    for (const LocalRow &row : rowsOf(rows))
        names.append(row.name);
    return names;
}

void LocalPagesTest::click(LocalRowList *rows, QPoint pos)
{
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

QString LocalPagesTest::snackText() const
{
    const SnackBar *bar = SnackBar::current(&window.window);
    return bar ? bar->text() : QString();
}

void LocalPagesTest::answerDelete(const LocalBulkActions *actions, bool yes)
{
    ConfirmDialog *dialog = waitForScreen<ConfirmDialog>();
    ASSERT_TRUE(dialog);
    (yes ? dialog->confirmButton() : dialog->cancelButton())->click();
    // Waits up to five seconds. A failed ASSERT here only returns from this helper, as gtest does
    // in void functions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actions->isBusy(); }, 5000));
}

QString LocalPagesTest::questionOnTop()
{
    const ConfirmDialog *dialog = waitForScreen<ConfirmDialog>();
    if (!dialog)
        return QString();
    // The first text of the box is its title.
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            return label->text();
    }
    return QString();
}

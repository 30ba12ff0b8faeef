#include "localpages/local_pages_fixture.h"

#include "view/local/local_delete_dialog.h"
#include "view/main/dialog_action_button.h"
#include "widgets/snack_bar.h"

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
    LocalDeleteDialog *dialog = waitForScreen<LocalDeleteDialog>();
    ASSERT_TRUE(dialog);
    (yes ? dialog->deleteButton() : dialog->cancelButton())->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actions->isBusy(); }, 5000));
}

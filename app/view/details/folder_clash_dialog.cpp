/*
 * Asks what to do when a folder of the same name already exists in the target folder, with the
 * name emphasised inside the sentence and a folder symbol beside it.
 */
#include "view/details/folder_clash_dialog.h"

FolderClashDialog::FolderClashDialog(const QString &folderName, QWidget *parent)
    : KitQuestionDialog(KitStyle::folders(), QString(),
                        {.lead = QStringLiteral("A folder named "),
                         .itemName = folderName,
                         .tail = QStringLiteral(" already exists here."),
                         .emphasiseName = true},
                        {.icon = QIcon(QStringLiteral(":/view/details/icons/folder.svg")),
                         .fill = KitColors::slate100,
                         .iconColor = KitColors::slate600},
                        parent)
{
    // Cancel carries an empty QVariant, so it closes with no result. Keep Both and Merge carry
    // their Answer as an int, and Merge is the one primary button.
    m_cancel = addButton(QStringLiteral("Cancel"), DialogButton::Role::secondary, QVariant());
    m_keepBoth = addButton(QStringLiteral("Keep Both"), DialogButton::Role::secondary, int(Answer::keepBoth));
    m_merge = addButton(QStringLiteral("Merge"), DialogButton::Role::primary, int(Answer::merge));
}

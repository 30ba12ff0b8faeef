/*
 * Builds the kit's delete question by filling a KitQuestionDialog with the style's lead text, the
 * item name and the tail, plus a red icon tile. It then adds the Cancel and Delete buttons and
 * keeps pointers to both for the getters.
 */
#include "view/details/kit/modern_delete_dialog.h"

namespace {

KitQuestionDialog::Question deleteQuestion(const KitStyle::DeleteDialog &style, const QString &itemName)
{
    return {.lead = style.questionLead, .itemName = itemName, .tail = style.questionTail,
            .emphasiseName = style.emphasiseName};
}

} // namespace

ModernDeleteDialog::ModernDeleteDialog(const KitStyle &style, const QString &title, const QString &itemName,
                                       const QIcon &icon, QWidget *parent)
    : KitQuestionDialog(style, title, deleteQuestion(style.deleteDialog, itemName),
                        {.icon = icon, .fill = KitColors::red100, .iconColor = KitColors::red600}, parent)
{
    // Cancel is added before Delete.
    m_cancel = addButton(QStringLiteral("Cancel"), DialogButton::Role::secondary, false);
    m_delete = addButton(QStringLiteral("Delete"), DialogButton::Role::destructive, true);
}

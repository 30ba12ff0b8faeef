#include "view/details/differing_files_dialog.h"

#include <QFontMetrics>

namespace {

// The least room on each side of the Replace label.
constexpr int labelInset = 8;

KitQuestionDialog::Question differingQuestion(const QString &folderName, int count)
{
    const bool one = count == 1;
    return {.lead = (one ? QStringLiteral("1 file in ") : QStringLiteral("%1 files in ").arg(count)),
            .itemName = folderName,
            .tail = (one ? QStringLiteral(" differs from the download.") : QStringLiteral(" differ from the download.")),
            .emphasiseName = true};
}

} // namespace

DifferingFilesDialog::DifferingFilesDialog(const QString &folderName, int count, QWidget *parent)
    : KitQuestionDialog(KitStyle::folders(), QString(), differingQuestion(folderName, count),
                        {.icon = QIcon(QStringLiteral(":/view/details/icons/download.svg")),
                         .fill = KitColors::slate100,
                         .iconColor = KitColors::slate600},
                        parent)
{
    const QString replace = count == 1 ? QStringLiteral("Replace 1 file") : QStringLiteral("Replace %1 files").arg(count);
    m_cancel = addButton(QStringLiteral("Cancel"), DialogButton::Role::secondary, QVariant());
    m_keep = addButton(QStringLiteral("Keep mine"), DialogButton::Role::secondary, int(Answer::keep));
    m_replace = addButton(replace, DialogButton::Role::destructive, int(Answer::replace));
    // A count of several digits takes room from the other buttons rather
    // than losing the ends of its label.
    m_replace->setMinimumWidth(QFontMetrics(m_replace->font()).horizontalAdvance(replace) + 2 * labelInset);
}

#include "view/details/differing_files_dialog.h"

#include "utils/count_text.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// The least room on each side of the Replace label.
constexpr int labelInset = 8;

KitQuestionDialog::Question differingQuestion(const QString &folderName, int count)
{
    const bool one = count == 1;
    return {.lead = countText(count, QStringLiteral("file"), QStringLiteral("files")) + QStringLiteral(" in "),
            .itemName = folderName,
            .tail = (one ? QStringLiteral(" differs from the download.") : QStringLiteral(" differ from the download.")),
            .emphasiseName = true};
}

// The first files, then how many more there are.
QStringList fileLinesOf(const QStringList &files)
{
    QStringList lines = files.mid(0, DifferingFilesDialog::filesNamed);
    if (files.size() > lines.size())
        lines.append(QStringLiteral("and %1 more").arg(files.size() - lines.size()));
    return lines;
}

} // namespace

DifferingFilesDialog::DifferingFilesDialog(const QString &folderName, const QStringList &files, QWidget *parent)
    : KitQuestionDialog(KitStyle::folders(), QString(), differingQuestion(folderName, int(files.size())),
                        {.icon = QIcon(QStringLiteral(":/view/details/icons/download.svg")),
                         .fill = KitColors::slate100,
                         .iconColor = KitColors::slate600},
                        parent)
    , m_fileLines(fileLinesOf(files))
{
    const int count = int(files.size());
    auto *list = new QLabel;
    list->setTextFormat(Qt::PlainText);
    list->setAlignment(Qt::AlignHCenter);
    list->setFont(KitStyle::font(KitStyle::folders().deleteDialog.questionSize - 1, 500));
    list->setStyleSheet(QStringLiteral("color: %1;").arg(KitColors::slate600.name()));
    // A long path keeps its start and its file name.
    const QFontMetrics metrics(list->font());
    QStringList shown;
    for (const QString &line : std::as_const(m_fileLines))
        shown.append(metrics.elidedText(line, Qt::ElideMiddle, contentWidth()));
    list->setText(shown.join(QLatin1Char('\n')));
    addNote(list);

    const QString replace = count == 1 ? QStringLiteral("Replace 1 file") : QStringLiteral("Replace %1 files").arg(count);
    m_cancel = addButton(QStringLiteral("Cancel"), DialogButton::Role::secondary, QVariant());
    m_keep = addButton(QStringLiteral("Keep mine"), DialogButton::Role::secondary, int(Answer::keep));
    m_replace = addButton(replace, DialogButton::Role::destructive, int(Answer::replace));
    // A count of several digits takes room from the other buttons rather
    // than losing the ends of its label.
    m_replace->setMinimumWidth(QFontMetrics(m_replace->font()).horizontalAdvance(replace) + 2 * labelInset);
}

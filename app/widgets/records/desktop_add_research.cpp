/*
 * Sets up the research dialog by handing FolderRecordDialog a Kind that carries every label, size
 * and message it shows, with hasDescriptionAndDate switched off.
 */
#include "widgets/records/desktop_add_research.h"

namespace {

// Returns a new Kind on each call. It differs from the event Kind only in its wording, its 400 px
// height and the flag below.
FolderRecordDialog::Kind researchKind()
{
    FolderRecordDialog::Kind kind;
    kind.useCase = UseCaseType::research;
    kind.size = QSize(490, 400);
    kind.createTitle = QStringLiteral("Add Research");
    kind.editTitle = QStringLiteral("Edit Research");
    kind.nameLabel = QStringLiteral("Research Title");
    kind.nameHint = QStringLiteral("Enter research title");
    kind.nameMissing = QStringLiteral("Please enter Research Title");
    kind.createButton = QStringLiteral("Add Research");
    kind.editButton = QStringLiteral("Update Research");
    kind.addedTitle = QStringLiteral("Research Added");
    kind.addedText = QStringLiteral("Research added successfully");
    kind.updatedTitle = QStringLiteral("Research Updated");
    kind.updatedText = QStringLiteral("Research updated successfully");
    kind.addRefused = QStringLiteral("Error adding research");
    kind.editRefused = QStringLiteral("Error updating research");
    kind.consoleLine = QStringLiteral("Error saving research: ");
    // False here, while the event Kind sets it to true.
    kind.hasDescriptionAndDate = false;
    return kind;
}

} // namespace

// Adds nothing of its own beyond choosing the research Kind; saveResearch only forwards to the
// base save().
DesktopAddResearch::DesktopAddResearch(std::optional<ListPatientsResponseDatum> record, QWidget *parent)
    : FolderRecordDialog(researchKind(), std::move(record), parent)
{
}

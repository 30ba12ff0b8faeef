/*
 * Sets up the event dialog by handing FolderRecordDialog a Kind that carries every label, size and
 * message it shows, with hasDescriptionAndDate switched on.
 */
#include "widgets/records/desktop_add_personal_photos.h"

namespace {

// Returns a new Kind on each call. consoleLine ends in a colon and a space so more text can follow
// it on the same line.
FolderRecordDialog::Kind eventKind()
{
    FolderRecordDialog::Kind kind;
    kind.useCase = UseCaseType::personalPhotos;
    kind.size = QSize(490, 650);
    kind.createTitle = QStringLiteral("Add Event");
    kind.editTitle = QStringLiteral("Edit Event");
    kind.nameLabel = QStringLiteral("Event Name");
    kind.nameHint = QStringLiteral("Enter event name");
    kind.nameMissing = QStringLiteral("Please enter Event Name");
    kind.createButton = QStringLiteral("Add Event");
    kind.editButton = QStringLiteral("Update Event");
    kind.addedTitle = QStringLiteral("Event Added");
    kind.addedText = QStringLiteral("Event added successfully");
    kind.updatedTitle = QStringLiteral("Event Updated");
    kind.updatedText = QStringLiteral("Event updated successfully");
    kind.addRefused = QStringLiteral("Error adding event");
    kind.editRefused = QStringLiteral("Error updating event");
    kind.consoleLine = QStringLiteral("Error saving event: ");
    kind.hasDescriptionAndDate = true;
    return kind;
}

} // namespace

// Adds nothing of its own beyond choosing the event Kind; the rest of the dialog's work runs in
// the base class.
DesktopAddPersonalPhotos::DesktopAddPersonalPhotos(std::optional<ListPatientsResponseDatum> record, QWidget *parent)
    : FolderRecordDialog(eventKind(), std::move(record), parent)
{
}

/*
 * Maps a record kind to the dialog that edits the given record, or creates a new record when none
 * is given, and says which kinds' dialogs are shown in a fixed box.
 */
#include "widgets/records/record_dialogs.h"

#include "widgets/excel/desktop_add_excel.h"
#include "widgets/records/desktop_add_patients.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/records/desktop_add_research.h"

namespace RecordDialogs {

QWidget *forKind(UseCaseType kind, const std::optional<ListPatientsResponseDatum> &record)
{
    switch (kind) {
    case UseCaseType::doctor:
        return new DesktopAddPatients(record);
    case UseCaseType::personalPhotos:
        return new DesktopAddPersonalPhotos(record);
    case UseCaseType::research:
        return new DesktopAddResearch(record);
    case UseCaseType::excel:
        return new DesktopAddExcel(record);
    }
    // Reached only for a kind value outside the listed cases, which still gets the doctor dialog
    // rather than a null widget.
    return new DesktopAddPatients(record);
}

std::optional<QSize> boxFor(UseCaseType kind)
{
    // Only the doctor kind has a fixed box; every other kind's dialog keeps its own size.
    if (kind == UseCaseType::doctor)
        return DesktopAddPatients::boxSize;
    return std::nullopt;
}

} // namespace RecordDialogs

#pragma once

#include "widgets/records/folder_record_dialog.h"

// The dialog of an event record: a name, an optional description and a
// date.
class DesktopAddPersonalPhotos : public FolderRecordDialog {
    Q_OBJECT
public:
    explicit DesktopAddPersonalPhotos(std::optional<ListPatientsResponseDatum> record = std::nullopt,
                                      QWidget *parent = nullptr);

    void saveEvent() { save(); }
};

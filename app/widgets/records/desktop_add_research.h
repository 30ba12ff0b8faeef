#pragma once

#include "widgets/records/folder_record_dialog.h"

// The dialog of a research record: a title; the date is the day it was
// first saved.
class DesktopAddResearch : public FolderRecordDialog {
    Q_OBJECT
public:
    explicit DesktopAddResearch(std::optional<ListPatientsResponseDatum> record = std::nullopt,
                                QWidget *parent = nullptr);

    void saveResearch() { save(); }
};

#pragma once

#include "model/response/list_patients_response_datum.h"
#include "model/use_case_type.h"

#include <QSize>

#include <optional>

class QWidget;

// Which dialog serves which kind of record.
namespace RecordDialogs {

// The dialog of `kind`, editing `record` or creating a record without one.
QWidget *forKind(UseCaseType kind, const std::optional<ListPatientsResponseDatum> &record);

// The box a kind's dialog is shown in; nothing for a dialog of its own size.
std::optional<QSize> boxFor(UseCaseType kind);

} // namespace RecordDialogs

#pragma once

#include "model/response/list_patients_response_datum.h"

#include <QList>
#include <QString>

// Exports the patients of a category as "<folder>/<file name of the
// title>.xlsx" (see exportFileName and writeCategorySheet). The workbook is
// written to a temporary file in the folder, flushed to the disk and then
// renamed over the target, so an existing file is replaced only by a whole
// new one and a failed export leaves it as it was. Blocking; safe on any
// thread. Gives the path written; throws an AppException saying what
// failed.
namespace CategoryWorkbook {

QString importData(const QString &folder, const QString &title, const QList<ListPatientsResponseDatum> &patients);

} // namespace CategoryWorkbook

#pragma once

#include "model/sheet/sheet_content.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

// The picture addresses a sheet's cells hold, and how they follow a record
// folder that moved. A cell is an address as a whole: other texts that
// merely contain one are left alone.
namespace SheetPictureAddresses {

// The storage object a cloud download address names
// ("…/v0/b/<bucket>/o/<encoded path>?alt=media&token=…"); nothing for any
// other text.
std::optional<QString> cloudObjectPath(QStringView address);

// Every cell starting with `oldPrefix` starts with `newPrefix` instead.
// Gives how many cells changed.
int replacePrefix(SheetContent &sheet, const QString &oldPrefix, const QString &newPrefix);

// Every cell equal to a key becomes its value. Gives how many cells changed.
int replaceAddresses(SheetContent &sheet, const QHash<QString, QString> &newAddresses);

} // namespace SheetPictureAddresses

#pragma once

#include <QString>

// The workbook's file name for a category title: the title with "/", NUL and
// other control characters replaced by "_", "Category" for a blank title,
// cut at a character boundary so that the name with ".xlsx" stays within
// 255 bytes, then ".xlsx". It is one plain name: joined to a folder it
// never leads out of it.
QString exportFileName(const QString &title);

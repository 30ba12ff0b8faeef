/*
 * Holds the spreadsheet editor's shared sizes in pixels and its colours, plus a helper that turns
 * an icon name into its resource path.
 */
#pragma once

#include "utils/colors.h"

#include <QColor>
#include <QString>

// The spreadsheet editor's measures and colours.
namespace ExcelStyle {

constexpr int cellWidth = 180;
constexpr int sideColumnWidth = 60; // row numbers and delete buttons
constexpr int rowHeight = 60;       // the header row too
constexpr int topBarHeight = 70;
constexpr int menuItemHeight = 48;

inline const QColor headerFill = AppColors::richBlack;
inline const QColor gridLine{0xE0, 0xE0, 0xE0};
inline const QColor numberFill{0xF5, 0xF6, 0xF7};
inline const QColor ink{0x04, 0x12, 0x27};
inline const QColor hint{0x9E, 0x9E, 0x9E};
inline const QColor danger{0xE5, 0x39, 0x35};
inline const QColor addRowTint{0x2E, 0x7D, 0x32};
inline const QColor addColumnTint{0x15, 0x65, 0xC0};
inline const QColor duplicateTint{0xEF, 0x6C, 0x00};
inline const QColor saveFill = AppColors::richBlack;
inline const QColor inactive{0xBD, 0xBD, 0xBD};

// Builds the resource path from the name: icon("plus") gives ":/widgets/excel/icons/plus.svg". The
// name is read as Latin-1, and whether the file exists is not checked here.
inline QString icon(const char *name)
{
    return QStringLiteral(":/widgets/excel/icons/%1.svg").arg(QLatin1String(name));
}

} // namespace ExcelStyle

#pragma once

#include "utils/colors.h"

#include <QColor>
#include <QIcon>
#include <QString>

// The look of the main view's shell, which its dialogs and the pages drawn
// in its colours share: colours and symbols.
namespace MainViewStyle {
inline const QColor shellBackground{0xF3, 0xF5, 0xF9};
inline const QColor navy{0x29, 0x32, 0x41};
inline const QColor &brandBlue = AppColors::black;
inline const QColor &lightBlue = AppColors::lightBlue;
inline const QColor destructiveRed{0xEF, 0x53, 0x50};
inline const QColor destructiveTint{0xFF, 0xEB, 0xEE};
inline const QColor ink{0x1F, 0x29, 0x37};
inline const QColor muted{0x6B, 0x72, 0x80};
inline const QColor cardOutline{0xE6, 0xE9, 0xF0};
inline const QColor indigo{0x65, 0x74, 0xED};
inline const QColor indigoTrack{0xE8, 0xEA, 0xFF};
inline const QColor offlineOrange{0xFB, 0x8C, 0x00};
inline const QColor offlineTint{0xFF, 0xF3, 0xE0};
inline const QColor onlineGreen{0x43, 0xA0, 0x47};
inline const QColor onlineTint{0xE8, 0xF5, 0xE9};

// The corner radius of the white card that holds the page.
inline constexpr qreal pageCardRadius = 20;

// One of the main view's symbols, by its file name without ".svg".
inline QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/main_view/icons/%1.svg").arg(name));
}
} // namespace MainViewStyle

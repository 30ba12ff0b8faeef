#pragma once

#include "widgets/main_view_style.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// The look of the pages made of rounded panels, the sync centre and the
// settings page: their colours, their symbols and their two typefaces.
namespace PanelStyle {
inline const QColor dark{0x11, 0x18, 0x27};
inline const QColor &ink = MainViewStyle::ink;
inline const QColor grey{0x6B, 0x72, 0x80};
inline const QColor lightGrey{0x9C, 0xA3, 0xAF};
inline const QColor line{0xE5, 0xE7, 0xEB};
inline const QColor tint{0xF3, 0xF4, 0xF6};
inline const QColor paleTint{0xF9, 0xFA, 0xFB};
inline const QColor disabledFill{0xE5, 0xE7, 0xEB};
inline const QColor switchOff{0xD1, 0xD5, 0xDB};
inline const QColor &red = MainViewStyle::destructiveRed;
inline const QColor &redTint = MainViewStyle::destructiveTint;

// One of the pages' symbols, by its file name without ".svg".
inline QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/sync/icons/%1.svg").arg(name));
}

// The pages' text face (the application's default, Inter) at `pixelSize`.
QFont inter(int pixelSize, int weight = 400);
// The face of addresses and paths.
QFont mono(int pixelSize, int weight = 400);
} // namespace PanelStyle

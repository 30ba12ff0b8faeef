#pragma once

#include "utils/colors.h"

#include <QColor>
#include <QIcon>
#include <QString>

// The look the account screens share: their colours and their symbols.
namespace AccountStyle {
inline const QColor &brandBlue = AppColors::black;
inline const QColor &lightBlue = AppColors::lightBlue;
inline const QColor ink{0x04, 0x12, 0x27};
inline const QColor muted{0x64, 0x74, 0x8B};
inline const QColor hintGrey{0x94, 0xA3, 0xB8};
inline const QColor fieldFill{0xF8, 0xFA, 0xFC};
inline const QColor fieldOutline{0xE2, 0xE8, 0xF0};
inline const QColor errorRed{0xDC, 0x26, 0x26};
inline const QColor errorTint{0xFE, 0xF2, 0xF2};
inline const QColor errorOutline{0xFE, 0xCA, 0xCA};
inline const QColor successGreen{0x10, 0xB9, 0x81};
inline const QColor cardTint{0xF1, 0xF5, 0xF9};
inline const QColor panelTop{0x04, 0x12, 0x27};
inline const QColor panelBottom{0x0A, 0x1F, 0x3D};

// One of the account screens' symbols, by its file name without ".svg".
inline QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/account/icons/%1.svg").arg(name));
}
} // namespace AccountStyle

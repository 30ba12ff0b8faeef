#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The look the catalogue pages share: their colours and their symbols.
namespace CatalogueStyle {
inline const QColor navy{0x04, 0x12, 0x27};
inline const QColor ink{0x0F, 0x17, 0x2A};
inline const QColor muted{0x64, 0x74, 0x8B};
inline const QColor page{0xF8, 0xFA, 0xFC};
inline const QColor line{0xE2, 0xE8, 0xF0};
inline const QColor lineHovered{0xCB, 0xD5, 0xE1};
inline const QColor rowHovered{0xF8, 0xFA, 0xFC};
inline const QColor tint{0xF1, 0xF5, 0xF9};
inline const QColor red{0xDC, 0x26, 0x26};
inline const QColor redTint{0xFE, 0xF2, 0xF2};
inline const QColor redLine{0xFE, 0xCA, 0xCA};
inline const QColor searchFill{0xAA, 0xDA, 0xDA, 0x33};

// One of the pages' symbols, by its file name without ".svg".
inline QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/widgets/catalogue/icons/%1.svg").arg(name));
}
} // namespace CatalogueStyle

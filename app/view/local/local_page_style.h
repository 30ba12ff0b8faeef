#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// The look the local folders and local files pages share.
namespace LocalPageStyle {
inline const QColor accent{0x1A, 0x1A, 0x2E};
inline const QColor slate{0x64, 0x74, 0x8B};
inline const QColor faint{0x94, 0xA3, 0xB8};
inline const QColor outline{0xE2, 0xE8, 0xF0};
inline const QColor surface{0xF8, 0xFA, 0xFC};
inline const QColor checkOutline{0xCB, 0xD5, 0xE1};
inline const QColor danger{0xEF, 0x44, 0x44};
inline const QColor success{0x22, 0xC5, 0x5E};

inline constexpr int pagePadding = 24;
inline constexpr int rowHeight = 72;
inline constexpr int rowGap = 8;
inline constexpr int checkSize = 20;

// One of the kit's symbols the pages draw, by its file name without ".svg".
inline QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/widgets/icons/%1.svg").arg(name));
}

// The pages' typeface at `pixelSize` and `weight` (QFont::Weight).
inline QFont font(int pixelSize, int weight = QFont::Normal)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}
} // namespace LocalPageStyle

#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The application's named colours.
namespace AppColors {
inline const QColor richBlack{0x02, 0x38, 0x3F};
inline const QColor richBlack1{0x01, 0x36, 0x3C};
inline const QColor richBlack2{0x01, 0x37, 0x3D};
inline const QColor black{0x3D, 0x5A, 0x80};
inline const QColor brightGray{0xEE, 0xF0, 0xF1};
inline const QColor spanishGray{0x96, 0x96, 0x96};
inline const QColor philippineGray{0x92, 0x92, 0x92};
inline const QColor crystal{0xAA, 0xDA, 0xDA};
// The brand's light blue, beside its blue `black`.
inline const QColor lightBlue{0x98, 0xC1, 0xD9};

// The sub-folder colours offered by the folder dialog, in order. The texts
// are stored as they stand in the folder metadata and the folder index.
const QStringList &folderColor();
} // namespace AppColors

// `color` with `opacity` (0 to 1).
inline QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// `color` with `alpha` (0 to 255).
inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The colour `t` (0 to 1) of the way from `from` to `to`, alpha included.
inline QColor blend(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// A colour from "#RRGGBB", "RRGGBB", "#AARRGGBB" or "AARRGGBB" (six-digit
// forms are opaque). Nothing when the text is not a hexadecimal number:
// stored folder colours are written by other clients too.
std::optional<QColor> fromHex(const QString &text);

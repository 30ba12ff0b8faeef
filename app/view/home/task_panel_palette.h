#pragma once

#include <QColor>

// The colours of the dark tasks panel.
namespace TaskPanelPalette {
inline const QColor background{0x1A, 0x1A, 0x2E};
inline const QColor indigo{0x63, 0x66, 0xF1};
inline const QColor amber{0xF5, 0x9E, 0x0B};
inline const QColor green{0x22, 0xC5, 0x5E};
inline const QColor red{0xEF, 0x44, 0x44};
inline const QColor text{0xFF, 0xFF, 0xFF};
inline const QColor mutedText{0xFF, 0xFF, 0xFF, 0x99};
inline const QColor faintText{0xFF, 0xFF, 0xFF, 0x66};
inline const QColor surface{0xFF, 0xFF, 0xFF, 0x0D};
inline const QColor outline{0xFF, 0xFF, 0xFF, 0x14};
inline const QColor track{0xFF, 0xFF, 0xFF, 0x1A};

// `color` at `alpha` (0 to 255), for tinted boxes.
inline QColor tint(const QColor &color, int alpha)
{
    QColor tinted = color;
    tinted.setAlpha(alpha);
    return tinted;
}
} // namespace TaskPanelPalette

/*
 * Builds the panels' fonts at a pixel size and a numeric weight, cast to QFont::Weight on Qt's 100
 * to 900 scale.
 */
#include "widgets/panel_style.h"

namespace PanelStyle {

QFont inter(int pixelSize, int weight)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont mono(int pixelSize, int weight)
{
    QFont font(QStringLiteral("JetBrains Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace PanelStyle

#include "view/details/kit/kit_style.h"

const KitStyle &KitStyle::folders()
{
    static const KitStyle style{
        .checkbox = {.side = 22, .radius = 6, .checkSize = 16, .partialInset = 4},
        .headerText = {.size = 12},
        .dialogButton = {.radius = 12,
                         .verticalPadding = 14,
                         .labelSize = 15,
                         .destructiveFill = KitColors::red500,
                         .destructiveHoverFill = QColor(0xEF, 0x44, 0x44, 230)},
        .hoverIconButton = {.iconSize = 22, .padding = 12, .radius = 12, .hoverBorder = true},
        .modernButton = {.radius = 14, .iconSize = 20, .gap = 8, .horizontalPadding = 20, .verticalPadding = 14,
                         .raised = true},
        .selectionButton = {.radius = 10, .iconSize = 18, .gap = 8, .horizontalPadding = 16, .verticalPadding = 10,
                            .bordered = true},
        .actionButton = {.iconSize = 20, .padding = 8, .radius = 8},
        .deleteDialog = {.width = 420,
                         .radius = 24,
                         .padding = 32,
                         .shadowOpacity = 0.15,
                         .shadowBlur = 30,
                         .shadowOffset = 15,
                         .tileSide = 64,
                         .iconSize = 32,
                         .titleSize = 22,
                         .questionSize = 15,
                         .questionLineHeight = 1.5,
                         .buttonGap = 12,
                         .questionLead = QStringLiteral("Are you sure you want to delete "),
                         .questionTail = QStringLiteral("? This action cannot be undone."),
                         .emphasiseName = true},
    };
    return style;
}

QFont KitStyle::font(qreal pixelSize, int weight)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(QFont::Weight(weight));
    return font;
}

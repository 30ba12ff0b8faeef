/*
 * Holds the two presets as function-local statics, each built once on its first call and kept for
 * the program's life, so callers may keep the references. The files preset is a step smaller
 * throughout. It has no hover outline on icon buttons, a flat main button, unbordered selection
 * buttons and a name that is not emphasised in its question.
 */
#include "view/details/kit/kit_style.h"

const KitStyle &KitStyle::folders()
{
    // Designated initialisers must follow the members' declared order. The folders destructive
    // hover fill is red500's colour at alpha 230 of 255. Put together, the question reads lead +
    // "Scans" + tail, ending in "? This action cannot be undone."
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

const KitStyle &KitStyle::files()
{
    // Here lead, bare name and tail read: This will permanently delete Scans. This action cannot
    // be undone.
    static const KitStyle style{
        .checkbox = {.side = 20, .radius = 5, .checkSize = 14, .partialInset = 3},
        .headerText = {.size = 11},
        .dialogButton = {.radius = 10,
                         .verticalPadding = 12,
                         .labelSize = 14,
                         .destructiveFill = KitColors::red500,
                         .destructiveHoverFill = KitColors::red600},
        .hoverIconButton = {.iconSize = 20, .padding = 10, .radius = 10, .hoverBorder = false},
        .modernButton = {.radius = 12, .iconSize = 18, .gap = 8, .horizontalPadding = 20, .verticalPadding = 12,
                         .raised = false},
        .selectionButton = {.radius = 8, .iconSize = 16, .gap = 6, .horizontalPadding = 14, .verticalPadding = 8,
                            .bordered = false},
        .actionButton = {.iconSize = 18, .padding = 6, .radius = 6},
        .deleteDialog = {.width = 400,
                         .radius = 20,
                         .padding = 28,
                         .shadowOpacity = 0.15,
                         .shadowBlur = 30,
                         .shadowOffset = 15,
                         .tileSide = 56,
                         .iconSize = 28,
                         .titleSize = 20,
                         .questionSize = 14,
                         .questionLineHeight = 1.5,
                         .buttonGap = 12,
                         .questionLead = QStringLiteral("This will permanently delete "),
                         .questionTail = QStringLiteral(". This action cannot be undone."),
                         .emphasiseName = false},
    };
    return style;
}

QFont KitStyle::font(qreal pixelSize, int weight)
{
    QFont font(QStringLiteral("Inter"));
    // QFont pixel sizes are whole numbers, so a fractional size is rounded: 14.5 becomes 15.
    font.setPixelSize(qRound(pixelSize));
    // Qt 6's QFont::Weight values run from 100 to 900, so the number is cast straight to the enum,
    // such as 600 for the dialog labels.
    font.setWeight(QFont::Weight(weight));
    return font;
}

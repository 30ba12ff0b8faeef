#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The numbers of the record pages' element kit (checkbox, column titles,
// painted buttons, delete question). The folders page and the folder files
// page draw the same elements with different details: each has a preset,
// and a preset is all that differs between them.
struct KitStyle {
    struct Checkbox {
        int side;
        qreal radius;
        int checkSize;
        qreal partialInset;
    };
    struct HeaderText {
        qreal size;
    };
    struct DialogButton {
        qreal radius;
        int verticalPadding;
        qreal labelSize;
        QColor destructiveFill;
        QColor destructiveHoverFill;
    };
    struct HoverIconButton {
        int iconSize;
        int padding;
        qreal radius;
        bool hoverBorder;
    };
    struct ModernButton {
        qreal radius;
        int iconSize;
        int gap;
        int horizontalPadding;
        int verticalPadding;
        // A shadow that deepens while hovered, and a press shrinks the box;
        // a flat box otherwise.
        bool raised;
    };
    struct SelectionButton {
        qreal radius;
        int iconSize;
        int gap;
        int horizontalPadding;
        int verticalPadding;
        // A white border, stronger on the highlighted button; none when false.
        bool bordered;
    };
    struct ActionButton {
        int iconSize;
        int padding;
        qreal radius;
    };
    struct DeleteDialog {
        int width;
        qreal radius;
        int padding;
        qreal shadowOpacity;
        int shadowBlur;
        qreal shadowOffset;
        int tileSide;
        int iconSize;
        qreal titleSize;
        qreal questionSize;
        qreal questionLineHeight;
        int buttonGap;
        // The question is lead + item name + tail; an emphasised name stands
        // between double quotes in a bolder, darker run.
        QString questionLead;
        QString questionTail;
        bool emphasiseName;
    };

    Checkbox checkbox;
    HeaderText headerText;
    DialogButton dialogButton;
    HoverIconButton hoverIconButton;
    ModernButton modernButton;
    SelectionButton selectionButton;
    ActionButton actionButton;
    DeleteDialog deleteDialog;

    // The patient folders page.
    static const KitStyle &folders();
    // The folder files page.
    static const KitStyle &files();

    // The kit's typeface, Inter, at `pixelSize` and `weight` (100 to 900).
    static QFont font(qreal pixelSize, int weight);
};

// Colours the kit shares between its presets.
namespace KitColors {
inline const QColor ink{0x00, 0x00, 0x00};
inline const QColor slate600{0x47, 0x55, 0x69};
inline const QColor slate500{0x64, 0x74, 0x8B};
inline const QColor slate400{0x94, 0xA3, 0xB8};
inline const QColor slate300{0xCB, 0xD5, 0xE1};
inline const QColor slate200{0xE2, 0xE8, 0xF0};
inline const QColor slate100{0xF1, 0xF5, 0xF9};
inline const QColor slate900{0x0F, 0x17, 0x2A};
inline const QColor red500{0xEF, 0x44, 0x44};
inline const QColor red600{0xDC, 0x26, 0x26};
inline const QColor red100{0xFE, 0xE2, 0xE2};
} // namespace KitColors

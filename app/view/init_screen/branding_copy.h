#pragma once

#include <QList>
#include <QString>

// What one copy of the branding panel says: its headline, paragraph and
// three feature rows, and how those rows are arranged and sized.
struct BrandingCopy {
    struct Feature {
        QString iconName;
        QString title;
        QString description;
    };
    enum class RowArrangement {
        // The text column takes the rest of the row and wraps; tile and
        // text align at their tops.
        FillTopAligned,
        // Tile and text keep their natural widths, centred against each other.
        NaturalCentred,
    };
    enum class Placement {
        // As tall as the content, centred in its half; scrolls when taller.
        ContentHigh,
        // The half's whole height, the content centred, no scrolling.
        FullHeight,
    };

    QString headline; // two lines
    QString paragraph;
    QList<Feature> features;
    RowArrangement arrangement = RowArrangement::FillTopAligned;
    Placement placement = Placement::FullHeight;
    // The sizes shrink when the half is small.
    bool adaptive = false;

    static BrandingCopy signIn();
    static BrandingCopy signUp();
    static BrandingCopy reset();
};

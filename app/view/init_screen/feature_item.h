#pragma once

#include "view/init_screen/branding_copy.h"

#include <QWidget>

// One feature row of the branding panel: a 48 px tile holding the symbol
// in light blue, then the title above the description.
class FeatureItem : public QWidget {
    Q_OBJECT
public:
    FeatureItem(const BrandingCopy::Feature &feature, BrandingCopy::RowArrangement arrangement,
                QWidget *parent = nullptr);
};

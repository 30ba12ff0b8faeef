/*
 * Builds one branding-panel feature row: an icon tile on a faint white fill, then a title and a
 * dimmer description stacked vertically. The arrangement argument chooses between two layouts. In
 * one, the texts take the remaining width with everything top-aligned; in the other, the texts
 * keep their natural width and are vertically centred beside the tile.
 */
#include "view/init_screen/feature_item.h"

#include "view/init_screen/account_style.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FeatureItem::FeatureItem(const BrandingCopy::Feature &feature, BrandingCopy::RowArrangement arrangement,
                         QWidget *parent)
    : QWidget(parent)
{
    const IconTile::Look look{.size = 48,
                              .iconSize = 24,
                              .radius = 12,
                              .fill = withOpacity(Qt::white, 0.1),
                              .iconColor = AccountStyle::lightBlue};
    auto *tile = new IconTile(AccountStyle::icon(feature.iconName), look, this);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(new TextMontserrat(feature.title, {.size = 15, .color = Qt::white, .weight = 600}));
    texts->addWidget(
        new TextMontserrat(feature.description, {.size = 13, .color = withOpacity(Qt::white, 0.6)}));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Here the text layout gets stretch factor 1, so it takes all the width after the tile and
    // wraps to it. The trailing stretch pushes the title and description to the top.
    if (arrangement == BrandingCopy::RowArrangement::FillTopAligned) {
        row->addWidget(tile, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        texts->addStretch(1);
    } else {
        // The text wraps only when the row is too narrow for it.
        row->addWidget(tile, 0, Qt::AlignVCenter);
        row->addLayout(texts);
        // The row's trailing stretch takes the spare width instead of the texts.
        row->addStretch(1);
        // Equal stretches above and below centre the two texts vertically against the tile.
        texts->insertStretch(0, 1);
        texts->addStretch(1);
    }
}

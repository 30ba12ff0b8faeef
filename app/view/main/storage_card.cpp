/*
 * Shows storage usage as an icon tile, a caption, an amount, a bar and a percent, in one of two
 * arrangements. setUsage turns the two gigabyte texts into display values through StorageUsage and
 * pushes them into the amount, the percent and the bar. setCompact rebuilds through arrange, which
 * restyles every part and lays the parts out either as one row with a fixed-width bar column or,
 * when compact, as a column with the bar below the tile and texts.
 */
#include "view/main/storage_card.h"

#include "view/main/storage_bar.h"
#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The width of the bar and the percent in the wide row.
constexpr int fullBarColumn = 200;

IconTile::Look tileLook(bool compact)
{
    // Compact shrinks the tile from 48 to 42 and the icon from 24 to 22.
    const int size = compact ? 42 : 48;
    return {.size = size,
            .iconSize = compact ? 22 : 24,
            .radius = 12,
            .fill = QBrush(MainViewStyle::indigoTrack),
            .iconColor = MainViewStyle::indigo};
}

} // namespace

StorageCard::StorageCard(QWidget *parent)
    : HeaderCard(parent)
    , m_tile(new IconTile(MainViewStyle::icon(QStringLiteral("cloud")), tileLook(false), this))
    , m_caption(new TextMontserrat(QStringLiteral("Storage"), {}, this))
    , m_amount(new TextMontserrat(QString(), {}, this))
    , m_bar(new StorageBar(this))
    , m_percent(new TextMontserrat(QString(), {}, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fills the texts and the bar from usage of 0 of 0 until real values arrive.
    setUsage(QStringLiteral("0"), QStringLiteral("0"));
    arrange();
}

void StorageCard::setCompact(bool compact)
{
    // The same form needs no rebuild.
    if (compact == m_compact)
        return;
    m_compact = compact;
    arrange();
}

void StorageCard::setUsage(const QString &usedGbText, const QString &totalGbText)
{
    m_usage = StorageUsage::from(usedGbText, totalGbText);
    m_amount->setText(m_usage.amountText);
    m_percent->setText(m_usage.percentText);
    m_bar->setFill(m_usage.barFill);
}

void StorageCard::arrange()
{
    // A widget takes no second layout, so the old one is deleted first; deleting a layout leaves
    // its widgets alive as children of the card.
    delete layout();
    m_tile->setLook(tileLook(m_compact));
    m_caption->setStyle({.size = m_compact ? 11.0 : 12.0, .color = MainViewStyle::muted, .weight = 500});
    m_amount->setStyle({.size = m_compact ? 14.0 : 16.0,
                        .color = MainViewStyle::ink,
                        .weight = 700,
                        .overflow = TextOverflow::Ellipsis,
                        .lineLimit = 1});
    m_percent->setStyle({.size = m_compact ? 11.0 : 12.0,
                         .color = MainViewStyle::muted,
                         .weight = 600,
                         .alignment = Qt::AlignRight | Qt::AlignVCenter});

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_caption);
    texts->addWidget(m_amount);

    if (m_compact) {
        // The wide form fixes these two at 200 pixels; undoing that here lets them stretch with
        // the card.
        for (QWidget *part : {static_cast<QWidget *>(m_bar), static_cast<QWidget *>(m_percent)}) {
            part->setMinimumWidth(0);
            part->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        top->addWidget(m_tile);
        // Stretch 1 gives the texts all the space beside the tile.
        top->addLayout(texts, 1);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(0);
        column->addLayout(top);
        column->addSpacing(10);
        column->addWidget(m_bar);
        column->addSpacing(6);
        column->addWidget(m_percent);
        return;
    }
    auto *barColumn = new QVBoxLayout;
    barColumn->setSpacing(6);
    // The stretches above and below centre the bar and the percent vertically against the taller
    // tile.
    barColumn->addStretch(1);
    barColumn->addWidget(m_bar);
    barColumn->addWidget(m_percent);
    barColumn->addStretch(1);
    // These fixed widths stay until the compact branch resets them.
    m_bar->setFixedWidth(fullBarColumn);
    m_percent->setFixedWidth(fullBarColumn);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 20, 16);
    row->setSpacing(14);
    row->addWidget(m_tile);
    // The texts take the free width, so the bar column stays 200 pixels wide at the right.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addLayout(barColumn);
}

/*
 * Shows the product logo as an icon tile on a blue gradient beside the bold product name, held to
 * the left by a trailing stretch. setNameSize restyles the name and sizes the tile from the same
 * value, so the constructor calls it last, once both widgets sit in the row.
 */
#include "view/init_screen/logo_row.h"

#include "view/init_screen/account_style.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>

#include <cmath>

LogoRow::LogoRow(qreal nameSize, QWidget *parent)
    : QWidget(parent)
    , m_tile(new IconTile(AccountStyle::icon(QStringLiteral("folder")),
                          {.fill = IconTile::diagonalGradient(AccountStyle::brandBlue, AccountStyle::lightBlue),
                           .iconColor = Qt::white},
                          this))
    , m_name(new TextMontserrat(QStringLiteral("Vandro"), {.color = AccountStyle::ink, .weight = 700}, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setNameSize(nameSize);
}

void LogoRow::setNameSize(qreal nameSize)
{
    TextMontserrat::Style style = m_name->style();
    style.size = nameSize;
    m_name->setStyle(style);
    // The product name is one word: it is never broken or squeezed.
    m_name->setMinimumWidth(m_name->sizeHint().width());
    // The tile is 1.6 times the name size and its symbol 0.55 of the tile: a name of 24 gives a
    // tile of lround(38.4) = 38, a symbol of lround(20.9) = 21 and a corner radius of 9.5.
    const int tile = int(std::lround(nameSize * 1.6));
    IconTile::Look look = m_tile->look();
    look.size = tile;
    look.iconSize = int(std::lround(tile * 0.55));
    look.radius = tile / 4.0;
    m_tile->setLook(look);
}

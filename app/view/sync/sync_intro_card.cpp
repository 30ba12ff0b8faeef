/*
 * Lays out the dark rounded intro card: a translucent icon tile on the left, pinned to the top,
 * and a column with a bold white title and a wrapping body text at 75 % white opacity. The text
 * column takes all the remaining width.
 */
#include "view/sync/sync_intro_card.h"

#include "utils/colors.h"
#include "widgets/icon_tile.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SyncIntroCard::SyncIntroCard(const QIcon &icon, const QString &title, const QString &text, QWidget *parent)
    : RoundedPanel({.fill = PanelStyle::dark, .border = Qt::transparent, .radius = 18}, parent)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(makePlainLabel(title, 18, 700, Qt::white, nullptr));
    QLabel *body = makePlainLabel(text, 14, 400, withOpacity(Qt::white, 0.75), nullptr);
    // Wrapping lets a long description grow the card's height instead of its width.
    body->setWordWrap(true);
    texts->addWidget(body);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(18);
    row->addWidget(new IconTile(icon, {.size = 52, .iconSize = 28, .radius = 14, .fill = withOpacity(Qt::white, 0.12),
                                       .iconColor = Qt::white}),
                   0, Qt::AlignTop);
    row->addLayout(texts, 1);
}

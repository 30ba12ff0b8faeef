/*
 * A centred grey icon next to the "Last sync: <time>" text. The time string is inserted exactly as
 * given.
 */
#include "view/sync/last_sync_line.h"

#include "widgets/panel_style.h"
#include "widgets/plain_label.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>

LastSyncLine::LastSyncLine(const QIcon &icon, QWidget *parent)
    : QWidget(parent)
    , m_text(makePlainLabel(QString(), 13, 500, PanelStyle::grey, nullptr))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Equal stretches on both sides keep the icon and text together in the middle at any width.
    row->addStretch(1);
    auto *symbol = new QLabel;
    symbol->setPixmap(tintedPixmap(icon, PanelStyle::grey, 16, devicePixelRatioF()));
    row->addWidget(symbol);
    row->addWidget(m_text);
    row->addStretch(1);
}

void LastSyncLine::setTime(const QString &time)
{
    m_text->setText(QStringLiteral("Last sync: %1").arg(time));
}

QString LastSyncLine::text() const
{
    return m_text->text();
}

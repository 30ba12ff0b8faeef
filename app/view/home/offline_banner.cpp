/*
 * A full-width banner row: a tinted Wi-Fi-off icon beside the banner text, which wraps to at most
 * two lines and then ellipsizes. paintEvent draws the box behind them as a rounded rect. Its fill
 * is the accent colour at 10% opacity and its border the accent at 30%.
 */
#include "view/home/offline_banner.h"

#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace {
const QString bannerText = QStringLiteral("Offline Mode - Viewing Synced Data");
constexpr int iconSize = 22;
} // namespace

OfflineBanner::OfflineBanner(QWidget *parent)
    : QWidget(parent)
{
    // Expanding horizontally and fixed vertically, so the banner spans its column and its height
    // comes from its contents.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(tintedPixmap(QStringLiteral(":/main_view/icons/wifi_off.svg"), accent, iconSize,
                                 devicePixelRatioF()));
    row->addWidget(icon);
    // Stretch 1 gives the text all width left after the icon, which is the width its ellipsis and
    // two-line limit work within.
    row->addWidget(new TextMontserrat(bannerText,
                                      TextMontserrat::Style{.size = 14,
                                                            .color = textColor,
                                                            .weight = 600,
                                                            .overflow = TextOverflow::Ellipsis,
                                                            .lineLimit = 2},
                                      this),
                   1);
}

QString OfflineBanner::text() const
{
    // Returns the same constant the label shows, so callers can check the text without reaching
    // into the label.
    return bannerText;
}

void OfflineBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent;
    fill.setAlphaF(0.10f);
    QColor border = accent;
    border.setAlphaF(0.30f);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half-pixel inset puts the 1 px border on whole pixels inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

/*
 * Draws a pill-shaped chip naming the active filter, with a close button, both tinted in the
 * filter's colour. show() sets the text, its colour and a matching close icon, then shows and
 * repaints. paintEvent fills the pill with that colour at 10% alpha behind the child widgets.
 * Clicking the close button runs the callback given at construction.
 */
#include "view/home/active_filter_chip.h"

#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

ActiveFilterChip::ActiveFilterChip(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_close(new QToolButton(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 8, 6);
    row->setSpacing(6);
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(QStringLiteral("Clear filter"));
    m_close->setFixedSize(24, 24);
    row->addWidget(m_close);
    // The callback is moved into the lambda, so the connection owns it for the chip's lifetime.
    connect(m_close, &QToolButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
}

void ActiveFilterChip::show(const QString &label, const QColor &color)
{
    m_color = color;
    m_text->setText(QStringLiteral("Showing: ") + label);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(color.name()));
    // The icon is rendered at the widget's device pixel ratio so it stays sharp on high-DPI
    // screens.
    m_close->setIcon(QIcon(tintedPixmap(QStringLiteral(":/home/icons/close.svg"), color, 16, devicePixelRatioF())));
    QWidget::show();
    // The fill comes from m_color, and changing that field alone triggers no repaint.
    update();
}

QString ActiveFilterChip::text() const
{
    return m_text->text();
}

void ActiveFilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_color;
    tint.setAlphaF(0.10);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // A radius of half the height gives fully rounded ends at any chip width.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

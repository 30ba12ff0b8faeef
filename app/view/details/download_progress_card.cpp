/*
 * Paints a rounded white card with a turning quarter arc, a one-line label and a progress bar
 * under it, and keeps the label in step with the fraction and the file name. setProgress and
 * setFileName store their value and rebuild the label through showText, which cuts the full text
 * from text() to the label's current width. resizeEvent repeats that cut so it follows the card's
 * width. The spin animation drives repaints only while the card is shown, and the card starts
 * hidden.
 */
#include "view/details/download_progress_card.h"

#include "view/details/kit/kit_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int spinnerSide = 18;
constexpr int barHeight = 6;
constexpr int inset = 16;
constexpr qreal cardRadius = 12;
} // namespace

DownloadProgressCard::DownloadProgressCard(Bar bar, QWidget *parent)
    : QWidget(parent)
    , m_bar(std::move(bar))
{
    auto *column = new QVBoxLayout(this);
    // The left margin leaves room for the spinner beside the text (16 + 18 + 12 = 46 px), and the
    // bottom margin leaves room for the bar under it (16 + 6 + 12 = 34 px).
    column->setContentsMargins(inset + spinnerSide + 12, inset, inset, inset + barHeight + 12);
    m_text = new QLabel(textFor(0), this);
    m_text->setTextFormat(Qt::PlainText);
    // A minimum width of 1 and an ignored horizontal policy let the card grow narrower than its
    // text; the text is elided to fit instead of widening the layout.
    m_text->setMinimumWidth(1);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->setFont(KitStyle::font(14, 600));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, KitColors::slate900);
    m_text->setPalette(palette);
    column->addWidget(m_text);

    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setDuration(900);
    // A loop count of -1 turns it forever; showEvent starts it and hideEvent stops it, so a hidden
    // card costs no repaints.
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    hide();
}

QString DownloadProgressCard::textFor(qreal fraction, const QString &name)
{
    const QString what = name.isEmpty() ? QStringLiteral("Downloading") : QStringLiteral("Downloading ") + name;
    // int() cuts toward zero, so 0.999 shows "99%" and only a fraction of exactly 1 shows "100%".
    return QStringLiteral("%1... %2%").arg(what).arg(int(fraction * 100));
}

void DownloadProgressCard::setProgress(qreal fraction)
{
    // Clamping keeps the bar inside its track: 1.2 draws as 1 and -0.1 as 0.
    m_fraction = std::clamp<qreal>(fraction, 0, 1);
    showText();
    update();
}

void DownloadProgressCard::setFileName(const QString &name)
{
    m_fileName = name;
    showText();
}

QString DownloadProgressCard::text() const
{
    return textFor(m_fraction, m_fileName);
}

void DownloadProgressCard::showText()
{
    // Before the label is laid out its width can be 0; max keeps the elide width at least 1.
    m_text->setText(m_text->fontMetrics().elidedText(text(), Qt::ElideRight, std::max(1, m_text->width())));
}

void DownloadProgressCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showText();
}

QRectF DownloadProgressCard::barRect() const
{
    return QRectF(inset, height() - inset - barHeight, width() - 2 * inset, barHeight);
}

void DownloadProgressCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::slate200, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);

    // The spinner sits at the left inset, centred vertically on the label's middle.
    const QRectF spinner(inset, m_text->geometry().center().y() - spinnerSide / 2.0, spinnerSide, spinnerSide);
    painter.setPen(QPen(KitColors::slate200, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(spinner.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.setPen(QPen(KitColors::ink, 2.5, Qt::SolidLine, Qt::RoundCap));
    // QPainter angles are in sixteenths of a degree, and a negative start turns the 90 degree arc
    // clockwise as the animation runs from 0 to 360.
    const int start = -int(m_spin.currentValue().toReal() * 16);
    painter.drawArc(spinner.adjusted(1.5, 1.5, -1.5, -1.5), start, 90 * 16);

    const QRectF bar = barRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bar.track);
    painter.drawRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
    // At zero only the track is drawn, so no empty filled shape is painted.
    if (m_fraction > 0) {
        painter.setBrush(m_bar.fill);
        painter.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * m_fraction, bar.height())),
                                barHeight / 2.0, barHeight / 2.0);
    }
}

void DownloadProgressCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin.start();
}

void DownloadProgressCard::hideEvent(QHideEvent *event)
{
    m_spin.stop();
    QWidget::hideEvent(event);
}

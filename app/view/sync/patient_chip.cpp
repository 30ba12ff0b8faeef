/*
 * Paints a selectable patient-folder chip by hand: a rounded box, a symbol, the elided name and
 * the file count. sizeHint measures with the same fonts paintEvent draws with, so the hinted width
 * fits the longer of the two lines, up to maxWidth.
 */
#include "view/sync/patient_chip.h"

#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int chipSymbolSize = 20;
constexpr int chipPadding = 14;
constexpr int chipGap = 10;
constexpr int chipHeight = 56;
} // namespace

PatientChip::PatientChip(const QString &name, qint64 fileCount, QWidget *parent)
    : QAbstractButton(parent)
    , m_name(name)
    , m_fileCount(fileCount)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PatientChip::setSelected(bool selected)
{
    // An unchanged state skips the repaint; setPatients sets every chip on each update.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QString PatientChip::filesText() const
{
    return QStringLiteral("%1 files").arg(m_fileCount);
}

QSize PatientChip::sizeHint() const
{
    // The width is padding, symbol, gap and the wider text plus 4, capped at maxWidth. A 100 px
    // name gives 28 + 20 + 10 + 100 + 4 = 162.
    const int textWidth = qMax(QFontMetrics(PanelStyle::inter(14, 600)).horizontalAdvance(m_name),
                               QFontMetrics(PanelStyle::inter(12)).horizontalAdvance(filesText()));
    // A few pixels spare: text measured and text drawn may differ by one.
    return QSize(qMin(maxWidth, 2 * chipPadding + chipSymbolSize + chipGap + textWidth + 4), chipHeight);
}

void PatientChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the thickest pen (1.5), so the border is not clipped at the widget edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    painter.fillPath(shape, m_selected ? PanelStyle::tint : Qt::white);
    painter.setPen(QPen(m_selected ? PanelStyle::dark : PanelStyle::line, m_selected ? 1.5 : 1));
    painter.drawPath(shape);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), 12, Qt::white);

    const QIcon icon = PanelStyle::icon(m_selected ? QStringLiteral("check_circle") : QStringLiteral("folder"));
    painter.drawPixmap(chipPadding, (height() - chipSymbolSize) / 2,
                       tintedPixmap(icon, m_selected ? PanelStyle::dark : PanelStyle::grey, chipSymbolSize, devicePixelRatioF()));
    const int textX = chipPadding + chipSymbolSize + chipGap;
    // Clamped at 0, so a chip narrower than its padding never asks for negative-width text.
    const int textWidth = qMax(0, width() - textX - chipPadding);
    const QFont nameFont = PanelStyle::inter(14, 600);
    const QFont countFont = PanelStyle::inter(12);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics countMetrics(countFont);
    const int top = (height() - nameMetrics.height() - countMetrics.height() - 2) / 2;
    painter.setFont(nameFont);
    painter.setPen(PanelStyle::ink);
    // Both lines are elided to the text column's width, so a long name ends in an ellipsis instead
    // of running past the border.
    painter.drawText(QRect(textX, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_name, Qt::ElideRight, textWidth));
    painter.setFont(countFont);
    painter.setPen(PanelStyle::grey);
    painter.drawText(QRect(textX, top + nameMetrics.height() + 2, textWidth, countMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, countMetrics.elidedText(filesText(), Qt::ElideRight, textWidth));
}

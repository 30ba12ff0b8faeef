/*
 * Holds what the record pages' row delegates share: a fixed row height, a measure for sizing the
 * date column, and painters for the row box, the fading checkbox and a square-cropped picture.
 * Changes in row hover, action hover, selection mode and loaded previews all feed one
 * repaintNeeded signal, which a view connects to its repaint.
 */
#include "view/details/row_card_delegate.h"

#include "utils/colors.h"
#include "utils/row_dates.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_checkbox.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor selectedFill{0xEE, 0xF2, 0xFF};
} // namespace

RowCardDelegate::RowCardDelegate(int pitch, int previewSide, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_previews(previewSide)
    , m_pitch(pitch)
{
    connect(&m_rowHover, &FolderRowFades::changed, this, &RowCardDelegate::repaintNeeded);
    connect(&m_actionHover, &FolderRowFades::changed, this, &RowCardDelegate::repaintNeeded);
    connect(&m_selectionMode, &KitFade::changed, this, &RowCardDelegate::repaintNeeded);
    connect(&m_previews, &ImagePreviewCache::ready, this, &RowCardDelegate::repaintNeeded);
}

void RowCardDelegate::setSelectionMode(bool on)
{
    m_selectionMode.setOn(on);
}

QSize RowCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the list makes every row as wide as its viewport
    // at each width, where a width taken once would stay when the list narrows.
    return QSize(0, m_pitch);
}

qreal RowCardDelegate::widestDateWidth(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Starts from '0' and keeps whichever digit advances furthest, so the measure is the upper
    // bound for any day and year.
    QChar widestDigit = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(digit);
    }
    // Every month's name, with the widest digits in the day and the year.
    qreal widest = 0;
    for (int month = 1; month <= 12; ++month) {
        // Every digit is overwritten, so only each month's name and the shape of the format decide
        // the width.
        QString date = formatRowDate(QDate(2000, month, 1));
        for (QChar &character : date) {
            if (character.isDigit())
                character = widestDigit;
        }
        widest = std::max(widest, metrics.horizontalAdvance(date));
    }
    return widest;
}

void RowCardDelegate::paintBox(QPainter &p, const QRectF &box, qreal radius, bool selected, qreal hover)
{
    const qreal borderWidth = selected ? 2 : 1;
    const QColor border = selected ? QColor(Qt::black) : blend(KitColors::slate200, KitColors::slate300, hover);
    // The stroke is centred on the path, so insetting by half its width keeps it inside the box.
    // For a selected box, half is 1: the rect shrinks 1 px per side and the radius by 1.
    const qreal half = borderWidth / 2;
    p.setPen(QPen(border, borderWidth));
    p.setBrush(selected ? selectedFill : QColor(Qt::white));
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), radius - half, radius - half);
}

void RowCardDelegate::paintCheckbox(QPainter &p, const QRectF &box, const KitStyle &kit, bool selected,
                                    qreal hover) const
{
    // Either the selection-mode fade or the row's hover fade can show the checkbox; once selection
    // mode has fully faded in, it stays opaque whatever the hover.
    const qreal opacity = std::max(m_selectionMode.progress(), hover);
    if (opacity <= 0)
        return;
    p.setOpacity(opacity);
    ModernCheckbox::paint(p, box, kit.checkbox, selected ? 1.0 : 0.0, false);
    // Restores full opacity so later drawing with the same painter is not faded.
    p.setOpacity(1);
}

void RowCardDelegate::paintCover(QPainter &p, const QRectF &square, const QImage &picture, qreal radius)
{
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    // save and restore keep the clip and the smooth-transform hint from leaking into the rest of
    // the row.
    p.save();
    p.setClipPath(clip);
    const qreal side = std::min(picture.width(), picture.height());
    // Takes the centred square. A 400 by 300 picture gives side 300 and a source at x 50, y 0.
    const QRectF source((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(square, picture, source);
    p.restore();
}

/*
 * Draws the app's scroll bars and the focus rings of buttons over whatever base style it wraps,
 * and leaves everything else to that base. scrollBarRect lays out the groove, slider and page
 * areas from the bar's range and page step. subControlRect hands that layout to Qt, mirrored for
 * right-to-left, so hit testing and painting use the same rectangles. drawComplexControl paints
 * only the slider from it, and pixelMetric reports the matching bar thickness and minimum slider
 * length.
 */
#include "framework/app_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>

namespace {

// Slate at part strength: a quiet bar on white and on the dark panels.
const QColor sliderColour{0x64, 0x74, 0x8B, 110};
// Used while the pointer is over the slider or the slider is pressed.
const QColor sliderActiveColour{0x64, 0x74, 0x8B, 180};
constexpr qreal focusRingWidth = 2;
constexpr qreal focusRingRadius = 6;

// Lays the bar out in left-to-right coordinates; the caller mirrors the result.
QRect scrollBarRect(const QStyleOptionSlider &bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    // The groove leaves scrollBarInset pixels free at both ends along the bar and none across it.
    const QRect groove = horizontal ? bar.rect.adjusted(AppStyle::scrollBarInset, 0, -AppStyle::scrollBarInset, 0)
                                    : bar.rect.adjusted(0, AppStyle::scrollBarInset, 0, -AppStyle::scrollBarInset);
    if (part == QStyle::SC_ScrollBarGroove)
        return groove;
    const int grooveLength = horizontal ? groove.width() : groove.height();
    // Computed in 64 bits, so maximum minus minimum cannot overflow for ranges near the int
    // limits.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int length = grooveLength;
    if (range > 0) {
        const qint64 page = qMax(bar.pageStep, 1);
        // The slider is the visible share of the content: a 400-px groove with range 0..600 and
        // page step 200 gives 400 * 200 / 800 = 100 px.
        length = int(qint64(grooveLength) * page / (range + page));
        // Never shorter than sliderMinLength unless the groove itself is, and never longer than
        // the groove. With an empty range the slider fills the groove.
        length = qBound(qMin(AppStyle::sliderMinLength, grooveLength), length, grooveLength);
    }
    // Placed within the free space grooveLength - length: in the example that is 300 px, so a
    // position of 300 puts the slider at 150.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      grooveLength - length, bar.upsideDown);
    const auto span = [&](int from, int to) {
        return horizontal ? QRect(groove.left() + from, groove.top(), to - from, groove.height())
                          : QRect(groove.left(), groove.top() + from, groove.width(), to - from);
    };
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        return span(start, start + length);
    case QStyle::SC_ScrollBarSubPage:
        return span(0, start);
    case QStyle::SC_ScrollBarAddPage:
        // The two page areas split the rest of the groove before and after the slider.
        return span(start + length, grooveLength);
    default:
        // No arrow buttons.
        return QRect();
    }
}

} // namespace

AppStyle::AppStyle(QStyle *base)
    : QProxyStyle(base)
{
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // Matches scrollBarRect: the bar is this thick, and Qt keeps the slider at least
    // sliderMinLength long.
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return sliderMinLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                               const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        // visualRect mirrors the rectangle within the bar for right-to-left layouts.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option))
            return visualRect(bar->direction, bar->rect, scrollBarRect(*bar, subControl));
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The groove stays clear; a bar with nothing to scroll shows no slider.
    if (bar->maximum <= bar->minimum)
        return;
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // Highlights only when the slider itself is the active part and the bar is hovered or pressed,
    // not when the pointer is over a page area.
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider)
        && (bar->state & (State_MouseOver | State_Sunken));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? sliderActiveColour : sliderColour);
    // Half the shorter side rounds the ends fully: a slider 8 px across gets a 4-px radius.
    const qreal radius = qMin(slider.width(), slider.height()) / 2.0;
    painter->drawRoundedRect(QRectF(slider), radius, radius);
    painter->restore();
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // Where two bars meet, the page shows through.
    if (element == PE_PanelScrollAreaCorner)
        return;
    // Only buttons get the ring; other widgets keep the base style's focus frame.
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (element != PE_FrameFocusRect || !button) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QColor ring = option->palette.color(QPalette::ButtonText);
    ring.setAlphaF(0.5f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ring, focusRingWidth));
    painter->setBrush(Qt::NoBrush);
    // A pen straddles its path, so an inset of half the pen width plus one pixel keeps the whole
    // 2-px line one pixel inside the button's edge.
    const qreal inset = focusRingWidth / 2 + 1;
    painter->drawRoundedRect(QRectF(button->rect()).adjusted(inset, inset, -inset, -inset), focusRingRadius,
                             focusRingRadius);
    painter->restore();
}

/*
 * A hand-painted tab button whose colours blend between two looks by the animation's progress p,
 * from 0 to 1. At 0 it has a white fill, light border, grey icon and ink text; at 1 it has a dark
 * fill with a white icon and text. setSelected drives the ToggleAnimation, and each of its changes
 * repaints. The ignored horizontal size policy lets the selector row squeeze the button, and the
 * label then elides.
 */
#include "view/sync/compact_tab_button.h"

#include "utils/colors.h"
#include "view/sync/toggle_animation.h"
#include "widgets/focus_ring.h"
#include "widgets/panel_style.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal tabRadius = 12;
constexpr int tabSymbolSize = 20;
constexpr int tabIconGap = 8;
constexpr int tabPadding = 12;
} // namespace

CompactTabButton::CompactTabButton(const QIcon &icon, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_selection(new ToggleAnimation(false, this))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Each animation step repaints the button, so the blend moves smoothly.
    connect(m_selection, &ToggleAnimation::changed, this, qOverload<>(&QWidget::update));
}

bool CompactTabButton::isSelected() const
{
    return m_selection->isOn();
}

void CompactTabButton::setSelected(bool selected)
{
    m_selection->setOn(selected, isVisible());
}

QSize CompactTabButton::sizeHint() const
{
    const QFontMetrics metrics(PanelStyle::inter(14, 600));
    // The natural width is 2 * 12 + 20 + 8 plus the label's advance: for a 70 px title, 122 x 48.
    return QSize(2 * tabPadding + tabSymbolSize + tabIconGap + metrics.horizontalAdvance(text()), buttonHeight);
}

QSize CompactTabButton::minimumSizeHint() const
{
    // The minimum keeps only the padding and the icon, 44 px, so the label may elide away
    // entirely.
    return QSize(2 * tabPadding + tabSymbolSize, buttonHeight);
}

void CompactTabButton::paintEvent(QPaintEvent *)
{
    const qreal p = m_selection->progress();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tabRadius, tabRadius);
    // blend runs from the first colour at p = 0 to the second at p = 1; halfway through the
    // animation it paints a mix of the two.
    painter.fillPath(shape, blend(Qt::white, PanelStyle::dark, p));
    painter.setPen(QPen(blend(PanelStyle::line, PanelStyle::dark, p), 1));
    painter.drawPath(shape);
    // The pressed shade is translucent black laid over whichever fill the blend produced.
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 24));
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), tabRadius, blend(Qt::white, PanelStyle::dark, p));

    const QFont font = PanelStyle::inter(14, 600);
    const QFontMetrics metrics(font);
    // Room left for the label. A 150 px button leaves 150 - 24 - 20 - 8 = 98 px; qMax stops it
    // from going negative on very narrow buttons.
    const int available = qMax(0, width() - 2 * tabPadding - tabSymbolSize - tabIconGap);
    const QString label = metrics.elidedText(text(), Qt::ElideRight, available);
    const int contentWidth = tabSymbolSize + tabIconGap + metrics.horizontalAdvance(label);
    // Centres the icon and label together. For a 200 px button and 88 px of content, x = 56. When
    // the content is wider than the button, x stays at the 12 px padding.
    const int x = qMax(tabPadding, (width() - contentWidth) / 2);
    painter.drawPixmap(x, (height() - tabSymbolSize) / 2,
                       tintedPixmap(m_icon, blend(PanelStyle::grey, Qt::white, p), tabSymbolSize, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(blend(PanelStyle::ink, Qt::white, p));
    // The text box is `available` wide, matching the width the label was elided to.
    painter.drawText(QRect(x + tabSymbolSize + tabIconGap, 0, available, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

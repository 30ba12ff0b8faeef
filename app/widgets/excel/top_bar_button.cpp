/*
 * Paints the top bar's buttons. sizeHint measures the label in the shared font, and the
 * constructor fixes the button to that size. paintEvent draws a rounded tile, then the tinted icon
 * and the label, choosing the fill from the filled flag and the enabled, hover and pressed states.
 */
#include "widgets/excel/top_bar_button.h"

#include "widgets/excel/excel_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

namespace {

constexpr int buttonGlyphSize = 18;
constexpr int buttonPadding = 14;
constexpr int buttonGap = 8;

QFont labelFont()
{
    return TextMontserrat::montserrat(13, 600);
}

} // namespace

TopBarButton::TopBarButton(const char *iconName, const QString &label, const QColor &color, bool filled, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(QString::fromLatin1(iconName))
    , m_color(color)
    , m_filled(filled)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The size is fixed once from the label given here.
    setFixedSize(sizeHint());
}

QSize TopBarButton::sizeHint() const
{
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    // For example, a 60 px label gives 28 + 18 + 8 + 60 = 114 px by 40 px.
    return QSize(buttonPadding * 2 + buttonGlyphSize + buttonGap + textWidth, 40);
}

void TopBarButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = isEnabled() ? m_color : ExcelStyle::inactive;
    // An outline tile uses its colour at alpha 26, raised to 42 on hover and 60 when pressed. A
    // filled tile lightens by 15% on hover and 30% when pressed.
    QColor fill = m_filled ? color : withAlpha(color, 26);
    if (isEnabled() && (isDown() || underMouse()))
        fill = m_filled ? color.lighter(isDown() ? 130 : 115) : withAlpha(color, isDown() ? 60 : 42);
    const QColor content = m_filled ? QColor(Qt::white) : color;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.drawPixmap(buttonPadding, (height() - buttonGlyphSize) / 2,
                 tintedPixmap(ExcelStyle::icon(m_iconName.toLatin1().constData()), content, buttonGlyphSize,
                              devicePixelRatioF()));
    p.setFont(labelFont());
    p.setPen(content);
    // Starts after the icon and gap; the rect's extra width does not move left-aligned text.
    p.drawText(QRect(buttonPadding + buttonGlyphSize + buttonGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

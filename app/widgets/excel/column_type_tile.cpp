/*
 * A checkable button that paints a rounded box, an icon tinted to match, and its label beneath.
 * The checked state alone chooses the dark or light colours. ColumnDialog's choose keeps exactly
 * one tile checked.
 */
#include "widgets/excel/column_type_tile.h"

#include "widgets/excel/excel_style.h"
#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

ColumnTypeTile::ColumnTypeTile(const QString &label, const char *iconName, ColumnType type, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(QString::fromLatin1(iconName))
    , m_type(type)
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // TabFocus: the tile takes focus from the keyboard, not from a mouse click.
    setFocusPolicy(Qt::TabFocus);
}

QSize ColumnTypeTile::sizeHint() const
{
    return QSize(160, 88);
}

void ColumnTypeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const QColor content = chosen ? QColor(Qt::white) : ExcelStyle::ink;
    p.setPen(chosen ? Qt::NoPen : QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    p.setBrush(chosen ? ExcelStyle::headerFill : QColor(0xF5, 0xF5, 0xF5));
    // The half-pixel inset keeps the 1 px border inside the widget and on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const int icon = 32;
    p.drawPixmap((width() - icon) / 2, 14,
                 tintedPixmap(ExcelStyle::icon(m_iconName.toLatin1().constData()), content, icon,
                              devicePixelRatioF()));
    p.setPen(content);
    p.setFont(TextMontserrat::montserrat(14, 600));
    // The label box starts 6 px below the 32 px icon, which itself starts at y 14. That puts the
    // label at y 52, 24 px tall.
    p.drawText(QRect(0, 14 + icon + 6, width(), 24), Qt::AlignHCenter | Qt::AlignTop, text());
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 10, chosen ? ExcelStyle::headerFill : QColor(0xF5, 0xF5, 0xF5));
}

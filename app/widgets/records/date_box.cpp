/*
 * Paints a clickable date field: a rounded outline whose colour and width follow the flagged and
 * focus states, an optional calendar icon, and either the date text or the grey hint, elided to
 * fit. The date text is stored as the button's own text, and the setters only store a value and
 * repaint.
 */
#include "widgets/records/date_box.h"

#include "model/record/record_dates.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>

namespace {

const QColor grey(0xBD, 0xBD, 0xBD);
const QColor hintGrey(0x9E, 0x9E, 0x9E);
const QColor red(0xE5, 0x39, 0x35);
const QColor ink(0x04, 0x12, 0x27);
constexpr int calendarSide = 20;

} // namespace

DateBox::DateBox(const QString &hint, bool withCalendarIcon, QWidget *parent)
    : QAbstractButton(parent)
    , m_hint(hint)
    , m_icon(withCalendarIcon)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(boxHeight);
    setFocusPolicy(Qt::StrongFocus);
}

bool DateBox::shows(const QDate &date) const
{
    // Compares texts, not dates. It is true only when the box holds exactly the text RecordDates
    // makes for `date`, so a stored text in any other form never matches.
    return text() == RecordDates::registrationText(date);
}

void DateBox::setDateText(const QString &text)
{
    setText(text);
    update();
}

void DateBox::setFlagged(bool flagged)
{
    m_flagged = flagged;
    update();
}

QSize DateBox::sizeHint() const
{
    return QSize(280, boxHeight);
}

void DateBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal outline = hasFocus() ? 2 : 1;
    // Red wins over focus, and focus over the plain grey.
    p.setPen(QPen(m_flagged ? red : hasFocus() ? ink : grey, outline));
    p.setBrush(Qt::white);
    // Half the pen width, so the whole 1 or 2 px stroke falls inside the widget instead of being
    // cut at its edges.
    const qreal inset = outline / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);

    int left = 14;
    if (m_icon) {
        const QPixmap icon = tintedPixmap(QStringLiteral(":/home/icons/calendar.svg"), hintGrey, calendarSide,
                                          devicePixelRatioF());
        p.drawPixmap(QPoint(left, (height() - calendarSide) / 2), icon);
        // Text starts 14 px from the left, or 44 px (14 + 20 + 10) when the icon is drawn.
        left += calendarSide + 10;
    }
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(showsHint() ? hintGrey : ink);
    const QRect area = rect().adjusted(left, 0, -14, 0);
    p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(showsHint() ? m_hint : text(), Qt::ElideRight, area.width()));
}

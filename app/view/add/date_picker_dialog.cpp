/*
 * A white rounded card that holds a calendar limited to a range of days, with Cancel and OK
 * buttons below it. pick shows the card as a dialog route over the context's navigator and waits
 * for that route's result. The card ends its own route: Cancel leaves with an empty QVariant, OK
 * leaves with the selected day, and an activated day leaves with that day. pick turns any result
 * that is not a valid date into no date.
 */
#include "view/add/date_picker_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/tinted_pixmap.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString textButtonStyle = QStringLiteral(
    "QPushButton { color: black; background: transparent; border: none; font-size: 14px; font-weight: 600;"
    " padding: 8px 14px; } QPushButton:hover { background: #F2F2F2; border-radius: 6px; }");

// Black on white: the selected day black with white text, the other days
// black, the weekend the same as the week.
const QString calendarStyle = QStringLiteral(
    "QCalendarWidget QWidget { alternate-background-color: white; }"
    "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
    "QCalendarWidget QToolButton { color: black; background: white; font-size: 14px; font-weight: 600;"
    " border: none; padding: 4px 8px; }"
    "QCalendarWidget QToolButton:hover { background: #F2F2F2; border-radius: 6px; }"
    "QCalendarWidget QAbstractItemView:enabled { color: black; background: white; selection-background-color: black;"
    " selection-color: white; font-size: 13px; }"
    "QCalendarWidget QAbstractItemView:disabled { color: #BDBDBD; }");

} // namespace

DatePickerDialog::DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(360, 380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setDateRange(first, last);
    // An initial day before first or after last selects first instead, so the calendar never opens
    // on a day its range refuses.
    m_calendar->setSelectedDate(initial < first || initial > last ? first : initial);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setStyleSheet(calendarStyle);
    // Saturday and Sunday get plain black text, so the weekend columns look like the weekdays
    // instead of taking the calendar's own weekend colour.
    QTextCharFormat weekend;
    weekend.setForeground(Qt::black);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Black arrows instead of the platform's coloured ones.
    const std::pair<const char *, const char *> arrows[] = {{"qt_calendar_prevmonth", ":/main_view/icons/chevron_left.svg"},
                                                             {"qt_calendar_nextmonth", ":/main_view/icons/chevron_right.svg"}};
    // The arrow buttons are found by the calendar's internal object names. A button that is not
    // found keeps its platform icon. The tint is drawn at the widget's pixel ratio so the arrows
    // stay sharp.
    for (const auto &[button, icon] : arrows) {
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QLatin1String(button)))
            arrow->setIcon(QIcon(tintedPixmap(QIcon(QLatin1String(icon)), Qt::black, 20, devicePixelRatioF())));
    }
    column->addWidget(m_calendar, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(textButtonStyle);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(textButtonStyle);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    m_cancel = cancel;
    m_ok = ok;

    // Ends the route that holds this card with the given result. When the card sits in no route,
    // the click does nothing.
    const auto leave = [this](const QVariant &result) {
        if (Route *route = Route::of(this))
            route->leave(result);
    };
    connect(cancel, &QPushButton::clicked, this, [leave] { leave(QVariant()); });
    // The day is read when OK is clicked, so it is whatever is selected at that moment.
    connect(ok, &QPushButton::clicked, this, [this, leave] { leave(QVariant(m_calendar->selectedDate())); });
    // A day activated with Enter or a double-click closes the card at once, as OK would.
    connect(m_calendar, &QCalendarWidget::activated, this, [leave](QDate date) { leave(QVariant(date)); });
}

// Fills the whole widget with a white rectangle whose corners have a radius of 16, drawn
// antialiased. The widget area outside the corners is left unpainted.
void DatePickerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *context, QDate initial, QDate first, QDate last)
{
    // Without a navigator above context, nothing is shown and no date comes back.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *route = new DialogRoute(new DatePickerDialog(initial, first, last), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    // Both checks are needed: an empty QVariant from Cancel cannot convert to a date, and a
    // converted value may still be an invalid date.
    if (!chosen.canConvert<QDate>() || !chosen.toDate().isValid())
        co_return std::nullopt;
    co_return chosen.toDate();
}

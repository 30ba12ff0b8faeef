#include "widgets/date_picker_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

QPushButton *textButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 14px; font-weight: 600; border: none; "
                                         "padding: 8px 12px; background: transparent; }")
                              .arg(DatePickerDialog::navy.name()));
    return button;
}

} // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(std::clamp(initial, first, last));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setStyleSheet(QStringLiteral(
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
        "QCalendarWidget QToolButton { color: %1; background: transparent; font-weight: 600; }"
        "QCalendarWidget QAbstractItemView { background: white; selection-background-color: %1; "
        "selection-color: white; }")
                                  .arg(navy.name()));
    QTextCharFormat weekend;
    weekend.setForeground(navy);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    column->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = textButton(QStringLiteral("Cancel"), this);
    QPushButton *ok = textButton(QStringLiteral("OK"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    const auto leave = [this](const QVariant &result) {
        if (Route *route = Route::of(this))
            route->leave(result);
    };
    connect(cancel, &QPushButton::clicked, this, [leave] { leave(QVariant()); });
    connect(ok, &QPushButton::clicked, this, [this, leave] { leave(m_calendar->selectedDate()); });
    connect(m_calendar, &QCalendarWidget::activated, this, [leave](QDate day) { leave(day); });
}

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *context, QDate initial, QDate first, QDate last)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *route = new DialogRoute(new DatePickerDialog(initial, first, last), DialogRoute::ScrimTap::Closes);
    const QVariant result = co_await navigator->push(route);
    if (!result.canConvert<QDate>() || !result.toDate().isValid())
        co_return std::nullopt;
    co_return result.toDate();
}

void DatePickerDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

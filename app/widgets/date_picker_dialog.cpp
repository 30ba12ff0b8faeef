#include "widgets/date_picker_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt's calendar moves its columns to a new locale's first day of the week
// but leaves the selection in the cell it had, so another day is drawn
// selected (the picker takes its window's locale only once it is shown
// there): the selection goes back onto the selected date.
class PickerCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QCalendarWidget::event(event);
        if (event->type() == QEvent::LocaleChange)
            setSelectedDate(selectedDate());
        return handled;
    }
};

QString textButtonStyle(const QColor &ink)
{
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-size: 14px;"
                          " font-weight: 600; padding: 8px 14px; }"
                          " QPushButton:hover { background: #F2F2F2; border-radius: 6px; }")
        .arg(ink.name());
}

// Draws the grid's cells as Qt's calendar does, without the focus frame on
// the current cell: paging moves that cell to the same day of the new
// month, where the frame would pass for the selection (the arrow keys move
// the two together).
class UnframedCells : public QAbstractItemDelegate {
public:
    UnframedCells(QAbstractItemDelegate *cells, QObject *parent)
        : QAbstractItemDelegate(parent)
        , m_cells(cells)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem unframed(option);
        unframed.state &= ~QStyle::State_HasFocus;
        m_cells->paint(painter, unframed, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_cells->sizeHint(option, index);
    }

private:
    QAbstractItemDelegate *m_cells;
};

// Ink on white: the selected day in the ink with white text, the other days
// in the ink, the weekend the same as the week.
QString calendarStyle(const QColor &ink)
{
    return QStringLiteral(
               "QCalendarWidget QWidget { alternate-background-color: white; }"
               "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
               "QCalendarWidget QToolButton { color: %1; background: white; font-size: 14px; font-weight: 600;"
               " border: none; padding: 4px 8px; }"
               "QCalendarWidget QToolButton:hover { background: #F2F2F2; border-radius: 6px; }"
               "QCalendarWidget QAbstractItemView:enabled { color: %1; background: white;"
               " selection-background-color: %1; selection-color: white; font-size: 13px; }"
               "QCalendarWidget QAbstractItemView:disabled { color: #BDBDBD; }")
        .arg(ink.name());
}

} // namespace

DatePickerDialog::DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, const QColor &ink,
                                   QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(360, 380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);

    m_calendar = new PickerCalendar(this);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial < first || initial > last ? first : initial);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setStyleSheet(calendarStyle(ink));
    if (auto *grid = m_calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"))) {
        grid->setItemDelegate(new UnframedCells(grid->itemDelegate(), grid));
        // The focus rings the grid as a whole: a ring on one cell would
        // mark a day as the frame would.
        FocusRing::attach(grid, 8, Qt::white);
    }
    QTextCharFormat weekend;
    weekend.setForeground(ink);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Arrows in the ink instead of the platform's coloured ones.
    const std::pair<const char *, const char *> arrows[] = {{"qt_calendar_prevmonth", ":/main_view/icons/chevron_left.svg"},
                                                             {"qt_calendar_nextmonth", ":/main_view/icons/chevron_right.svg"}};
    for (const auto &[button, icon] : arrows) {
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QLatin1String(button)))
            arrow->setIcon(QIcon(tintedPixmap(QLatin1String(icon), ink, 20, devicePixelRatioF())));
    }
    column->addWidget(m_calendar, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(textButtonStyle(ink));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(textButtonStyle(ink));
    DialogRoute::setCancelControl(cancel);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    m_cancel = cancel;
    m_ok = ok;

    const auto leave = [this](const QVariant &result) {
        if (Route *route = Route::of(this))
            route->leave(result);
    };
    connect(cancel, &QPushButton::clicked, this, [leave] { leave(QVariant()); });
    connect(ok, &QPushButton::clicked, this, [this, leave] { leave(QVariant(m_calendar->selectedDate())); });
    connect(m_calendar, &QCalendarWidget::activated, this, [leave](QDate date) { leave(QVariant(date)); });
}

void DatePickerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *context, QDate initial, QDate first, QDate last,
                                                        QColor ink)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *route = new DialogRoute(new DatePickerDialog(initial, first, last, ink), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    if (!chosen.canConvert<QDate>() || !chosen.toDate().isValid())
        co_return std::nullopt;
    co_return chosen.toDate();
}

#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QCalendarWidget;

// The date picker: a month calendar in the app's navy on white, with
// "Cancel" and "OK", shown as a dialog over the window. Only days from
// `first` to `last` can be picked.
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QColor navy{0x3D, 0x5A, 0x80};

    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }

    // Shows the picker over the window of `context`; the picked day, or
    // nothing when it is dismissed or there is no window to show it in.
    static QCoro::Task<std::optional<QDate>> pick(QWidget *context, QDate initial, QDate first, QDate last);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCalendarWidget *m_calendar;
};

#pragma once

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QCalendarWidget;

// The date picker of the record and folder dialogs: a month calendar
// limited to a range, in one ink colour (black unless given) on white, with
// "Cancel" and "OK". Its route ends with the chosen QDate, or with nothing
// when it is cancelled (Escape too) or a click outside closes it. The
// selected date is the one drawn selected, whatever the first day of the
// week of the window's locale, and the only day marked in any month.
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, const QColor &ink = Qt::black,
                     QWidget *parent = nullptr);

    // Shows the picker over `context`'s window and gives the chosen date.
    static QCoro::Task<std::optional<QDate>> pick(QWidget *context, QDate initial, QDate first, QDate last,
                                                  QColor ink = Qt::black);

    QCalendarWidget *calendar() const { return m_calendar; }
    QAbstractButton *okButton() const { return m_ok; }
    QAbstractButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCalendarWidget *m_calendar;
    QAbstractButton *m_ok;
    QAbstractButton *m_cancel;
};

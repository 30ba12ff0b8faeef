#pragma once

#include <QAbstractButton>
#include <QDate>

// The box that shows a record's date text, or its hint in grey while the
// text is empty; a click opens the date picker. Its outline is red while
// the date has a message; while it has the focus it is 2 px wide, in the
// ink unless red.
class DateBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int boxHeight = 48;

    DateBox(const QString &hint, bool withCalendarIcon, QWidget *parent = nullptr);

    QString dateText() const { return text(); }
    void setDateText(const QString &text);
    // Whether the box shows `date` in the record's date form.
    bool shows(const QDate &date) const;
    void setFlagged(bool flagged);
    bool isFlagged() const { return m_flagged; }
    bool showsHint() const { return text().isEmpty(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hint;
    bool m_icon;
    bool m_flagged = false;
};

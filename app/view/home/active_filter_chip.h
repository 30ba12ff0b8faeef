#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// "Showing: <kind>" in the kind's colour on a tint of it, with a close
// icon that clears the type filter.
class ActiveFilterChip : public QWidget {
    Q_OBJECT
public:
    explicit ActiveFilterChip(std::function<void()> onClose, QWidget *parent = nullptr);

    void show(const QString &label, const QColor &color);
    QString text() const;
    QToolButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QLabel *m_text;
    QToolButton *m_close;
};

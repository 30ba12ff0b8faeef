#pragma once

#include <QColor>
#include <QWidget>

// A small ring filled clockwise from the top to `value` (0 to 1).
class TaskProgressRing : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value)
public:
    TaskProgressRing(int size, const QColor &fill, QWidget *parent = nullptr);

    double value() const;
    void setValue(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
    QColor m_fill;
};

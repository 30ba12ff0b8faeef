#pragma once

#include <QColor>
#include <QWidget>

// A rounded bar of a fixed height, filled from the left to `value` (0 to 1).
class TaskProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value)
public:
    TaskProgressBar(int height, const QColor &fill, QWidget *parent = nullptr);

    double value() const;
    void setValue(double value);
    QColor fill() const;
    void setFill(const QColor &fill);
    // The unfilled part; the panel's faint white unless set.
    void setTrack(const QColor &track);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
    QColor m_fill;
    QColor m_track;
};

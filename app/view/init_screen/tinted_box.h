#pragma once

#include <QColor>
#include <QWidget>

// A rounded box with a fill and an optional outline; its content comes from
// the layout its owner gives it.
class TintedBox : public QWidget {
    Q_OBJECT
public:
    TintedBox(const QColor &fill, qreal radius, const QColor &outline = QColor(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_outline;
    qreal m_radius;
};

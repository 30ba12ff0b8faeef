#pragma once

#include <QWidget>

// The storage card's bar: a rounded indigo fill on a pale track.
class StorageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 8;

    explicit StorageBar(QWidget *parent = nullptr);

    qreal fill() const { return m_fill; }
    // 0 to 1; values outside are clamped.
    void setFill(qreal fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_fill = 0;
};

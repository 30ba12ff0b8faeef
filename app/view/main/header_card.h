#pragma once

#include <QWidget>

// The white rounded box with a light outline that the header's cards stand
// on.
class HeaderCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 16;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include "widgets/text_montserrat.h"

// A text link of the account forms: brand blue, semi-bold, the hand cursor;
// a click on it emits clicked().
class LinkLabel : public TextMontserrat {
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, qreal size = 14, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

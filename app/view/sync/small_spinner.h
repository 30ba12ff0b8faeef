#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc, for a busy line of text.
class SmallSpinner : public QWidget {
    Q_OBJECT
public:
    explicit SmallSpinner(int size, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_spin;
};

#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

// A filled rounded button whose children (texts, icons) are its content:
// they let the clicks through, and the box shades while hovered and pressed.
// Tab reaches it and it shows the focus ring then; a click leaves the focus
// where it was.
class InkButton : public QAbstractButton {
    Q_OBJECT
public:
    InkButton(const QColor &fill, qreal radius, std::function<void()> onTap, QWidget *parent = nullptr);

    QColor fill() const;
    qreal radius() const;

protected:
    // Makes `content` part of the button's face.
    void adoptContent(QWidget *content);

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QColor m_fill;
    qreal m_radius;
};

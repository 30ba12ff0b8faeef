#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch (the mode card's, the sync options'). It shows the state
// it is given and never changes it itself: a click asks for the other state
// through toggleRequested.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    const QColor &trackColor() const { return m_track; }
    void setTrackColor(const QColor &color);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    QSize sizeHint() const override;

signals:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
    QColor m_track;
    qreal m_scale = 1;
};

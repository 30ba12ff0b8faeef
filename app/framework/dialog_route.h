#pragma once

#include "framework/route.h"

#include <QColor>

// A modal layer inside the window: a scrim over everything beneath and the
// screen (the box) centred on it. Input outside the box never reaches the
// routes beneath, and Tab keeps the focus inside the box.
class DialogRoute : public Route {
    Q_OBJECT
public:
    enum class ScrimTap { Ignored, Closes };

    explicit DialogRoute(QWidget *box, ScrimTap scrimTap = ScrimTap::Ignored);

    bool isOpaque() const override;
    ScrimTap scrimTap() const;

    static QColor scrimColor();

protected:
    void activate() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBox();
    bool isOnScrim(const QPointF &pos) const;

    ScrimTap m_scrimTap;
    bool m_pressedOnScrim = false;
};

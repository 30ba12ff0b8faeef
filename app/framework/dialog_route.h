#pragma once

#include "framework/route.h"

#include <QColor>

class QAbstractButton;

// A modal layer inside the window: a scrim over everything beneath and the
// screen (the box) centred on it. Input outside the box never reaches the
// routes beneath, and Tab keeps the focus inside the box. Escape, while the
// dialog is the window's top layer, dismisses it (see the window's
// OverlayHost).
class DialogRoute : public Route {
    Q_OBJECT
public:
    enum class ScrimTap { Ignored, Closes };

    explicit DialogRoute(QWidget *box, ScrimTap scrimTap = ScrimTap::Ignored);

    bool isOpaque() const override;
    ScrimTap scrimTap() const;

    static QColor scrimColor();

    // Declares `control` its box's way out (its "Cancel" or close button):
    // dismissing the dialog presses it, and does nothing while it is
    // disabled or hidden.
    static void setCancelControl(QAbstractButton *control);
    // What Escape does: presses the box's cancel control; a box without one
    // closes as a tap on the scrim does, where that closes it.
    void dismiss();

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
    QList<QAbstractButton *> cancelControls() const;

    ScrimTap m_scrimTap;
    bool m_pressedOnScrim = false;
};

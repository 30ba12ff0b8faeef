#pragma once

#include "framework/route.h"

#include <QColor>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;

// A modal layer inside the window: a scrim over everything beneath and the
// screen (the box) centred on it. Input outside the box never reaches the
// routes beneath, and the focus stays inside: the dialog opens on the box's
// first text field (or its first control, without one), Tab visits its
// controls in reading order, and a field that gives up the focus leaves it
// with the dialog, so Tab goes on from that field. Escape, while the dialog
// is the window's top layer, dismisses it (see the window's OverlayHost);
// Enter in a one-line text field of the box presses its primary control,
// unless the field keeps Enter.
class DialogRoute : public Route {
    Q_OBJECT
public:
    enum class ScrimTap { Ignored, Closes };

    explicit DialogRoute(QWidget *box, ScrimTap scrimTap = ScrimTap::Ignored);
    ~DialogRoute() override;

    bool isOpaque() const override;
    ScrimTap scrimTap() const;

    static QColor scrimColor();

    // Declares `control` its box's way out (its "Cancel" or close button):
    // dismissing the dialog presses it, and does nothing while it is
    // disabled or hidden.
    static void setCancelControl(QAbstractButton *control);
    // Declares `control` its box's primary action (its "Save" or "Create"):
    // Enter in a one-line text field of the box presses it, once per press,
    // and does nothing while it is disabled or hidden. Multi-line fields
    // keep Enter for their text.
    static void setPrimaryControl(QAbstractButton *control);
    // Declares that Enter in `field` is the field's own, as outside a
    // dialog: it presses no control of the box.
    static void keepEnterInField(QLineEdit *field);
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
    QList<QAbstractButton *> controlsMarked(const char *property) const;
    void followFocus(QWidget *old, QWidget *now);
    // Watches the box's one-line field that has just taken the focus.
    void watchField(QWidget *focus);
    // Answers Enter in the watched field; false when the box has no primary
    // control and the field keeps the key.
    bool answerEnter(const QKeyEvent *key);
    // The controls Tab visits, in reading order.
    QList<QWidget *> tabControls() const;

    ScrimTap m_scrimTap;
    bool m_pressedOnScrim = false;
    QPointer<QLineEdit> m_watchedField;
    // The control of the box that let the focus go to the dialog itself.
    QPointer<QWidget> m_focusLeftBy;
    QMetaObject::Connection m_focusFollower;
};

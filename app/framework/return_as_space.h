#pragma once

#include <QObject>

class QWidget;

// Return and the keypad's Enter, left by the control that holds the focus,
// reach it as Space: a focused button is pressed by them as by Space, down
// while the key is down and clicked when it comes up, once however long the
// key is held; a drop-down opens, a swatch is picked. A control that takes
// text keeps them (a one-line field hands Enter on to its dialog itself).
// Every app root gets it from its top layer (OverlayHost).
class ReturnAsSpace : public QObject {
public:
    // Watches the keys that reach `root` (a window, or the widget that holds
    // the app inside one) unanswered.
    explicit ReturnAsSpace(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#pragma once

#include "framework/route_outcome.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class Navigator;

// One entry of the navigator's stack, wrapping one screen widget. The
// navigator owns it while it is on the stack; when it leaves (popped,
// replaced, removed) it emits finished(), completes its outcome and is
// deleted later. A route destroyed any other way completes its outcome with
// an empty result.
class Route : public QWidget {
    Q_OBJECT
public:
    ~Route() override;

    QWidget *screen() const;
    Navigator *navigator() const;
    RouteOutcome outcome() const;

    // True while this route is the top of its navigator's stack.
    bool isCurrent() const;

    // Takes this route off its navigator's stack with `result`; nothing when
    // it has already left.
    void leave(const QVariant &result = {});

    // An opaque route hides the routes beneath it.
    virtual bool isOpaque() const = 0;

    // The route that holds `widget`, or nothing.
    static Route *of(const QWidget *widget);

signals:
    void finished(const QVariant &result);

protected:
    explicit Route(QWidget *screen);

    // Gives the keyboard focus to this route when it becomes the top.
    virtual void activate();
    // Focuses what had the focus in this route before; false when nothing.
    bool restoreFocus();

private:
    friend class Navigator;
    void rememberFocus();
    void finish(const QVariant &result);

    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_lastFocus;
    RouteOutcome m_outcome;
};

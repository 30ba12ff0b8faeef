#pragma once

#include "framework/navigator.h"
#include "framework/overlay_host.h"

#include <QCoroTask>
#include <QTest>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

// A shown window laid out as the app root lays out its own: the navigator
// filling it and the top layer above.
struct TestWindow {
    explicit TestWindow(QSize size = QSize(1000, 700))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator;
        layout->addWidget(navigator);
        overlay = new OverlayHost(&window);
        window.resize(size);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Clicks at `pos` of the window the way the platform does, so the
    // widget under the pointer receives it.
    void click(QPoint pos) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, pos); }

    // Whether a click at the centre of `widget` reaches it: not while a
    // sibling still covers it, as before a layout has caught up with a
    // widget that grew.
    bool isUncovered(QWidget *widget) const
    {
        QWidget *under = window.childAt(widget->mapTo(&window, widget->rect().center()));
        return under && (under == widget || widget->isAncestorOf(under));
    }

    QWidget window;
    Navigator *navigator = nullptr;
    OverlayHost *overlay = nullptr;
};

// The outcome of a navigator task, kept for checks.
class Awaited {
public:
    explicit Awaited(QCoro::Task<QVariant> task)
        : m_state(std::make_shared<State>())
    {
        keep(std::move(task), m_state);
    }

    bool done() const { return m_state->result.has_value() || m_state->failure; }
    QVariant result() const { return m_state->result.value_or(QVariant()); }
    std::exception_ptr failure() const { return m_state->failure; }

private:
    struct State {
        std::optional<QVariant> result;
        std::exception_ptr failure;
    };

    static QCoro::Task<> keep(QCoro::Task<QVariant> task, std::shared_ptr<State> state)
    {
        try {
            state->result = co_await task;
        } catch (...) {
            state->failure = std::current_exception();
        }
    }

    std::shared_ptr<State> m_state;
};

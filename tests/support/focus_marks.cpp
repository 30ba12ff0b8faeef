#include "support/focus_marks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The room around a stop where its mark may lie.
constexpr int markMargin = 3;

bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible();
}

// The item view whose cell `widget` stands for: the view, or an editor
// on its viewport.
QAbstractItemView *viewOf(QWidget *widget)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(widget))
        return view;
    QWidget *viewport = widget->parentWidget();
    auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : nullptr;
}

void pressTab(QWidget *window)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
}

} // namespace

TabStop TabStop::current()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (QAbstractItemView *view = viewOf(focus))
        return {nullptr, view, QPersistentModelIndex(view->currentIndex())};
    return {focus, nullptr, {}};
}

bool TabStop::operator==(const TabStop &other) const
{
    return widget == other.widget && view == other.view && cell == other.cell;
}

bool TabStop::isGone() const
{
    return view ? !cell.isValid() : !widget;
}

QString TabStop::name() const
{
    if (view) {
        return QStringLiteral("%1 cell (%2, %3)")
            .arg(QString::fromLatin1(view->metaObject()->className()))
            .arg(cell.row())
            .arg(cell.column());
    }
    if (!widget)
        return QStringLiteral("nothing");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget.data()); button && !button->text().isEmpty())
        name += QLatin1Char(' ') + button->text();
    if (!widget->toolTip().isEmpty())
        name += QLatin1Char(' ') + widget->toolTip();
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    return name;
}

QList<TabStop> tabChain(QWidget *window, int limit)
{
    QList<TabStop> chain;
    // A route that holds the focus for its screen is no stop.
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || !(focus->focusPolicy() & Qt::TabFocus))
        pressTab(window);
    chain.append(TabStop::current());
    while (chain.size() < limit) {
        pressTab(window);
        const TabStop now = TabStop::current();
        if (now.isGone())
            break;
        // Round once: from the stop Tab came back to.
        if (const qsizetype again = chain.indexOf(now); again >= 0)
            return chain.mid(again);
        chain.append(now);
    }
    return chain;
}

bool visiblyChanged(const QImage &before, const QImage &after)
{
    if (before.size() != after.size())
        return true;
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int difference = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                             std::abs(a.blue() - b.blue())});
            changed += difference >= 40;
        }
    }
    return changed >= 24;
}

QWidget *markOwner(QWidget *control, const QWidget *top)
{
    QWidget *owner = control;
    for (QWidget *up = control->parentWidget(); up && up != top; up = up->parentWidget()) {
        // A box that is a stop of its own, or holds more than one, draws
        // the marks of its own stops.
        if (takesTab(up) && !up->focusProxy())
            break;
        const QList<QWidget *> inside = up->findChildren<QWidget *>();
        if (std::count_if(inside.cbegin(), inside.cend(), takesTab) > 1)
            break;
        owner = up;
    }
    return owner;
}

QImage lookOf(const TabStop &stop, bool wholeView)
{
    if (stop.isGone())
        return {};
    // Where it lies now, in the window, which draws the backgrounds its
    // boxes leave clear.
    QWidget *place = stop.view ? (wholeView ? stop.view.data() : stop.view->viewport())
                               : markOwner(stop.widget, stop.widget->window());
    const QRect local = stop.view && !wholeView ? stop.view->visualRect(stop.cell) & place->rect() : place->rect();
    QWidget *window = place->window();
    const QRect shown(place->mapTo(window, local.topLeft()), local.size());
    return window->grab(shown.adjusted(-markMargin, -markMargin, markMargin, markMargin) & window->rect()).toImage();
}

namespace {

// One walk round; nothing when the stops did not come round in the order
// of the first round.
std::optional<QStringList> walkOnce(QWidget *window, int markTimeoutMs)
{
    const QList<TabStop> chain = tabChain(window);
    // Tab that stays where it is moves no mark.
    if (chain.size() < 2)
        return QStringList();
    const qsizetype start = chain.indexOf(TabStop::current());
    if (start < 0)
        return std::nullopt;
    QStringList unmarked;
    for (qsizetype step = 1; step <= chain.size(); ++step) {
        const TabStop &stop = chain.at((start + step) % chain.size());
        // Tab from outside a view may mark the view as a whole.
        const bool entering = stop.view && chain.at((start + step - 1) % chain.size()).view != stop.view;
        const QImage unfocused = lookOf(stop, entering);
        pressTab(window);
        if (!(TabStop::current() == stop))
            return std::nullopt;
        if (!QTest::qWaitFor([&] { return stop.isGone() || visiblyChanged(unfocused, lookOf(stop, entering)); },
                             markTimeoutMs))
            unmarked << stop.name();
    }
    return unmarked;
}

} // namespace

QStringList unmarkedTabStops(QWidget *window, int markTimeoutMs)
{
    // A screen still settling (a list that fills in) gets another round.
    for (int round = 0; round < 3; ++round) {
        if (const std::optional<QStringList> unmarked = walkOnce(window, markTimeoutMs))
            return *unmarked;
    }
    return {QStringLiteral("the Tab order changed in every round")};
}

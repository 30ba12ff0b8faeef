#include "framework/dialog_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

namespace {
// The space kept free around the box on each side.
constexpr int horizontalInset = 40;
constexpr int verticalInset = 24;
// Mark the buttons a box declared its cancel and primary controls.
constexpr char cancelControlProperty[] = "dialogRouteCancelControl";
constexpr char primaryControlProperty[] = "dialogRoutePrimaryControl";
// Marks the fields that keep Enter.
constexpr char keepsEnterProperty[] = "dialogRouteFieldKeepsEnter";

// A plain scroll area holds controls and is none itself: it shows no mark
// of the focus, and its content scrolls to the control that has it.
bool takesTabFocus(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
           w->metaObject() != &QScrollArea::staticMetaObject;
}

// Where typing goes: the dialog opens on the first of them.
bool isTextField(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly();
    return false;
}

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// `widgets` (descendants of `box`) in reading order: rows from top to
// bottom, each from left to right. A widget whose middle lies within the
// height of the first widget of a row stands in that row, so a button
// beside a taller one is read with it. The order of creation, which Qt's
// focus chain follows, is not the order on screen where a frame builds its
// footer before its content or a form adds rows later.
QList<QWidget *> inReadingOrder(QList<QWidget *> widgets, const QWidget *box)
{
    const auto placed = [box](const QWidget *w) { return QRect(w->mapTo(box, QPoint(0, 0)), w->size()); };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](const QWidget *a, const QWidget *b) { return placed(a).top() < placed(b).top(); });
    QList<QWidget *> ordered;
    auto row = widgets.begin();
    while (row != widgets.end()) {
        const QRect first = placed(*row);
        const auto rowEnd = std::find_if(row, widgets.end(), [&](const QWidget *w) {
            const int middle = placed(w).center().y();
            return middle < first.top() || middle > first.bottom();
        });
        QList<QWidget *> cells(row, rowEnd);
        std::stable_sort(cells.begin(), cells.end(),
                         [&](const QWidget *a, const QWidget *b) { return placed(a).left() < placed(b).left(); });
        ordered += cells;
        row = rowEnd;
    }
    return ordered;
}
} // namespace

DialogRoute::DialogRoute(QWidget *box, ScrimTap scrimTap)
    : Route(box)
    , m_scrimTap(scrimTap)
{
    if (box)
        box->installEventFilter(this);
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget *old, QWidget *now) { followFocus(old, now); });
}

DialogRoute::~DialogRoute()
{
    // The focus leaves the box while its widgets go, after this part of the
    // route has gone.
    disconnect(m_focusFollower);
}

bool DialogRoute::isOpaque() const
{
    return false;
}

DialogRoute::ScrimTap DialogRoute::scrimTap() const
{
    return m_scrimTap;
}

QColor DialogRoute::scrimColor()
{
    return QColor(0, 0, 0, 0x8A);
}

void DialogRoute::setCancelControl(QAbstractButton *control)
{
    control->setProperty(cancelControlProperty, true);
}

void DialogRoute::setPrimaryControl(QAbstractButton *control)
{
    control->setProperty(primaryControlProperty, true);
}

void DialogRoute::keepEnterInField(QLineEdit *field)
{
    field->setProperty(keepsEnterProperty, true);
}

void DialogRoute::dismiss()
{
    if (!isCurrent())
        return;
    const QList<QAbstractButton *> controls = controlsMarked(cancelControlProperty);
    if (controls.isEmpty()) {
        if (m_scrimTap == ScrimTap::Closes)
            leave();
        return;
    }
    // A box whose way out is disabled (its operation runs) or hidden stays.
    QWidget *box = screen();
    for (QAbstractButton *control : controls) {
        if (control->isEnabled() && control->isVisibleTo(box)) {
            control->click();
            return;
        }
    }
}

QList<QAbstractButton *> DialogRoute::controlsMarked(const char *property) const
{
    QList<QAbstractButton *> controls;
    if (QWidget *box = screen()) {
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->property(property).toBool())
                controls.append(button);
        }
    }
    return controls;
}

void DialogRoute::followFocus(QWidget *old, QWidget *now)
{
    watchField(now);
    QWidget *box = screen();
    // A field that ends its editing lets the focus go to nothing, where keys
    // would reach the window and Tab the routes beneath. (A window that goes
    // to the background also leaves its focus, and gets it back.)
    if (!now && old && box && box->isAncestorOf(old) && isCurrent() && window()->isActiveWindow()) {
        m_focusLeftBy = old;
        setFocus(Qt::OtherFocusReason);
    }
}

void DialogRoute::watchField(QWidget *focus)
{
    if (m_watchedField)
        m_watchedField->removeEventFilter(this);
    m_watchedField = nullptr;
    auto *field = qobject_cast<QLineEdit *>(focus);
    if (field && !field->property(keepsEnterProperty).toBool() && screen() && screen()->isAncestorOf(field)) {
        // Ahead of the field's own handling of the key.
        field->installEventFilter(this);
        m_watchedField = field;
    }
}

bool DialogRoute::answerEnter(const QKeyEvent *key)
{
    const QList<QAbstractButton *> controls = controlsMarked(primaryControlProperty);
    if (controls.isEmpty())
        return false;
    // A held key presses once.
    if (!isCurrent() || key->isAutoRepeat())
        return true;
    QWidget *box = screen();
    for (QAbstractButton *control : controls) {
        if (control->isVisibleTo(box)) {
            if (control->isEnabled())
                control->click();
            break;
        }
    }
    return true;
}

QList<QWidget *> DialogRoute::tabControls() const
{
    QWidget *box = screen();
    if (!box)
        return {};
    QList<QWidget *> controls;
    for (QWidget *w : box->findChildren<QWidget *>()) {
        if (takesTabFocus(w))
            controls.append(w);
    }
    return inReadingOrder(controls, box);
}

void DialogRoute::activate()
{
    QWidget *box = screen();
    QWidget *focus = QApplication::focusWidget();
    if (box && focus && box->isAncestorOf(focus))
        return;
    if (restoreFocus())
        return;
    // Typing goes where the doctor types first.
    const QList<QWidget *> controls = tabControls();
    const auto field = std::find_if(controls.cbegin(), controls.cend(), isTextField);
    if (field != controls.cend()) {
        (*field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!controls.isEmpty()) {
        controls.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    Route::activate();
}

bool DialogRoute::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressedOnScrim = mouse->button() == Qt::LeftButton && isOnScrim(mouse->position());
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool tapped = m_pressedOnScrim && mouse->button() == Qt::LeftButton && isOnScrim(mouse->position());
        m_pressedOnScrim = false;
        event->accept();
        if (tapped && m_scrimTap == ScrimTap::Closes)
            leave();
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // What misses the box stops at the scrim.
        event->accept();
        return true;
    default:
        return Route::event(event);
    }
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == screen() && event->type() == QEvent::LayoutRequest)
        placeBox();
    if (watched == m_watchedField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key) && answerEnter(key))
            return true;
    }
    return Route::eventFilter(watched, event);
}

bool DialogRoute::focusNextPrevChild(bool next)
{
    // A dialog that is leaving lets the focus go.
    if (!isCurrent())
        return Route::focusNextPrevChild(next);
    QList<QWidget *> controls = tabControls();
    if (controls.isEmpty())
        return true;
    // From where the focus stands, also on a widget Tab does not visit, or
    // from the control that left it to the dialog.
    QWidget *focus = QApplication::focusWidget();
    if (focus == this)
        focus = m_focusLeftBy;
    qsizetype at = controls.indexOf(focus);
    if (at < 0 && focus && screen()->isAncestorOf(focus)) {
        controls = inReadingOrder(controls << focus, screen());
        at = controls.indexOf(focus);
        controls.removeAt(at);
        at = next ? at - 1 : at;
    } else if (at < 0) {
        at = next ? -1 : 0;
    }
    const qsizetype count = controls.size();
    const qsizetype to = ((next ? at + 1 : at - 1) % count + count) % count;
    controls.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DialogRoute::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), scrimColor());
}

void DialogRoute::resizeEvent(QResizeEvent *event)
{
    Route::resizeEvent(event);
    placeBox();
}

void DialogRoute::placeBox()
{
    QWidget *box = screen();
    if (!box)
        return;
    const QRect available = rect().adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    QSize size = box->sizeHint().expandedTo(box->minimumSizeHint()).expandedTo(box->minimumSize());
    size = size.boundedTo(box->maximumSize()).boundedTo(available.size().expandedTo(QSize(0, 0)));
    if (box->hasHeightForWidth())
        size.setHeight(qMin(box->heightForWidth(size.width()), qMax(available.height(), 0)));
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(rect().center());
    box->setGeometry(geometry);
}

bool DialogRoute::isOnScrim(const QPointF &pos) const
{
    const QWidget *box = screen();
    return !box || !box->geometry().contains(pos.toPoint());
}

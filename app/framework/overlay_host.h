#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

// The window's top layer, above the routes and their dialogs: toasts and
// drop-down lists live here. It covers the window but takes input only where
// one of its overlays lies.
//
// Escape that no focused widget takes closes the window's top layer, one per
// press: the highest shown overlay that can be dismissed, else the top
// dialog of the window's navigator (DialogRoute::dismiss). Return that no
// focused widget takes presses the focused control (ReturnAsSpace).
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    // Covers `window` and stays above the window's other children.
    explicit OverlayHost(QWidget *window);

    // The top layer of `widget`'s window, or nothing.
    static OverlayHost *of(const QWidget *widget);

    // Puts `overlay` on top of the layer and shows it; the layer owns it.
    // `dismiss`, when given, is what Escape does while the overlay is the top
    // one: what its own way out (a tap beside it, say) does.
    void add(QWidget *overlay, std::function<void()> dismiss = {});

signals:
    void resized(const QSize &size);

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateInputRegion();
    bool dismissTopLayer();

    QHash<const QObject *, std::function<void()>> m_dismissals;
};

#pragma once

#include <QWidget>

// The window's top layer, above the routes and their dialogs: toasts and
// drop-down lists live here. It covers the window but takes input only where
// one of its overlays lies.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    // Covers `window` and stays above the window's other children.
    explicit OverlayHost(QWidget *window);

    // The top layer of `widget`'s window, or nothing.
    static OverlayHost *of(const QWidget *widget);

    // Puts `overlay` on top of the layer and shows it; the layer owns it.
    void add(QWidget *overlay);

signals:
    void resized(const QSize &size);

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateInputRegion();
};

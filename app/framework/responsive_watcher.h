#pragma once

#include "utils/responsive.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Follows the width of a widget's window and reports when it crosses the
// narrow-window threshold (850 logical pixels unless a screen has its own),
// so a screen can switch between its narrow and wide forms while the user
// resizes.
class ResponsiveWatcher : public QObject {
    Q_OBJECT
public:
    explicit ResponsiveWatcher(QWidget *widget, qreal narrowBelow = Responsive::narrowBelow);

    bool isNarrow() const;

signals:
    void narrowChanged(bool narrow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    void reevaluate();

    QWidget *m_widget;
    QPointer<QWidget> m_window;
    qreal m_narrowBelow;
    bool m_narrow;
};

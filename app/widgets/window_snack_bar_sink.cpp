/*
 * Turns the storage engine's snack bar request into a SnackBar in the asking page's window.
 */
#include "widgets/window_snack_bar_sink.h"

#include "widgets/snack_bar.h"

#include <QWidget>

void WindowSnackBarSink::show(QObject *context, const QString &text, Tone tone, int durationMs)
{
    const auto *page = qobject_cast<const QWidget *>(context);
    // A null or non-widget context, or a hidden page, gets no bar. Any tone but success shows as a
    // failure bar.
    if (!page || !page->isVisible())
        return;
    SnackBar::show(page, text, tone == Tone::success ? SnackBar::Kind::success : SnackBar::Kind::failure, durationMs);
}

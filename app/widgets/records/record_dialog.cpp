#include "widgets/records/record_dialog.h"

#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/dialog_frame.h"

#include <QTimer>

void RecordDialog::closeDialog()
{
    if (Route *route = Route::of(this))
        route->leave();
}

bool RecordDialog::isOpen() const
{
    Route *route = Route::of(this);
    Navigator *navigator = route ? route->navigator() : nullptr;
    return navigator && navigator->routes().contains(route);
}

void RecordDialog::closeSoon(std::function<void()> beforeClosing)
{
    // Bound to the dialog: once it is gone the timer does nothing, and a
    // dialog whose route has left already stays closed.
    QTimer::singleShot(DialogFrame::closeDelayMs, this, [this, beforeClosing] {
        if (!isOpen())
            return;
        if (beforeClosing)
            beforeClosing();
        closeDialog();
    });
}

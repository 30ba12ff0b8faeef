/*
 * Sets up the shared dialog frame for catalogue dialogs at a fixed frameWidth and the given
 * height. Cancel is wired straight to closing, and the action button's click is forwarded as
 * confirmed(). Closing means leaving the enclosing Route.
 */
#include "widgets/catalogue/catalogue_dialog_frame.h"

#include "framework/route.h"

#include <QPushButton>
#include <QTimer>

CatalogueDialogFrame::CatalogueDialogFrame(const QString &title, const QString &confirmText, int height,
                                           QWidget *parent)
    : DialogFrame(title, confirmText, parent)
{
    setBoxSizes(QSize(frameWidth, height), QSize(frameWidth, height));
    setNavyWhenNarrow(false);
    setCancelColour(QColor(0x75, 0x75, 0x75));
    connect(cancelButton(), &QPushButton::clicked, this, &CatalogueDialogFrame::closeDialog);
    connect(actionButton(), &QPushButton::clicked, this, &CatalogueDialogFrame::confirmed);
}

void CatalogueDialogFrame::closeDialog()
{
    if (Route *route = Route::of(this))
        route->leave();
}

void CatalogueDialogFrame::closeSoon()
{
    // The timer is bound to this dialog, so it does not fire once the dialog is destroyed.
    QTimer::singleShot(closeDelayMs, this, &CatalogueDialogFrame::closeDialog);
}

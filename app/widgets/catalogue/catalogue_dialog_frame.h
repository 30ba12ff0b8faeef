#pragma once

#include "widgets/dialog_frame.h"

// The catalogue dialogs in the dialog frame, 341 wide: "Cancel" closes the
// dialog at once, also while busy; the action button reports confirmed().
// The action button turns navy in a narrow window only where a dialog asks.
class CatalogueDialogFrame : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int frameWidth = 341;

    CatalogueDialogFrame(const QString &title, const QString &confirmText, int height, QWidget *parent = nullptr);

signals:
    void confirmed();

protected:
    // Leaves the dialog's route; nothing when it has left already.
    void closeDialog();
    // Closes the dialog closeDelayMs from now, unless it is gone by then.
    void closeSoon();
};

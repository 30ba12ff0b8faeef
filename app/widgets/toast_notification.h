#pragma once

#include <QString>

class QWidget;

// The notification toasts with an icon, a title and a description: green
// with a check for a success, red with an error sign for a failure. Shown at
// the bottom centre of `context`'s window for 3 seconds.
void showSuccessToast(const QString &title, const QString &description, const QWidget *context);
void showErrorToast(const QString &title, const QString &description, const QWidget *context);

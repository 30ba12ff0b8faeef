#pragma once

#include <QString>

class QWidget;

// The success toast: "   Successful" over the message, green. Shown in the
// window of `context`; nothing when that window has no top layer.
void showMsg(const QString &message, const QWidget *context);

// The error toast: "   Error" over the message, light red.
void showErrorMsg(const QString &message, const QWidget *context);

#pragma once

#include "controller/snack_bar_sink.h"

// Puts the storage engine's snack bars in the window of the page that asked.
class WindowSnackBarSink : public SnackBarSink {
public:
    void show(QObject *context, const QString &text, Tone tone, int durationMs) override;
};

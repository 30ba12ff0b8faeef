#pragma once

#include <QString>

class QObject;

// Where the storage engine's snack bars go: the app root gives the screens'
// implementation, so the engine never touches a widget.
class SnackBarSink {
public:
    enum class Tone { success, failure }; // green, red

    virtual ~SnackBarSink();

    // Shows `text` for `durationMs` over the page `context`, when that page
    // is still shown; nothing otherwise.
    virtual void show(QObject *context, const QString &text, Tone tone, int durationMs) = 0;
};

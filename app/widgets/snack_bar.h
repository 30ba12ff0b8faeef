#pragma once

#include <QString>
#include <QWidget>

// A floating bar at the bottom of the window's top layer: a white icon and
// one message on green (success), red (failure) or dark (a neutral report).
// Bars of one window queue and show one at a time, in the order they were
// asked for.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { success, failure, neutral };

    static constexpr int defaultDurationMs = 3000;

    // Queues `text` in the top layer of `context`'s window; nothing when that
    // window has none.
    static void show(const QWidget *context, const QString &text, Kind kind, int durationMs = defaultDurationMs);

    // The bar shown now in `context`'s window, or nothing.
    static SnackBar *current(const QWidget *context);

    // Use show(): a bar made directly bypasses the window's queue.
    SnackBar(const QString &text, Kind kind, QWidget *layer);

    QString text() const;
    Kind kind() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QString m_text;
    Kind m_kind;
};

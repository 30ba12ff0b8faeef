#pragma once

#include <QString>
#include <QToolButton>
#include <QWidget>

class QScrollArea;

class TextMontserrat;

// Pieces the record dialogs share.
namespace RecordDialogParts {

// The style sheet of an outlined field (`widget` names its class), red
// while flagged.
QString fieldStyle(const char *widget, bool flagged);
// A field's label above it.
TextMontserrat *fieldLabel(const QString &text, QWidget *parent);

// A dialog's scrolling body: it scrolls only up and down, shows the box
// through it, and its content (widget()) takes its width.
QScrollArea *scrollingBody(QWidget *dialog);

// Paints a dialog's white box in the frame's rounded corners with its
// header band of `bandHeight` on top.
void paintBandedBox(QWidget *dialog, int bandHeight);

// The close icon of a dialog's header band; Tab reaches it.
class CloseIcon : public QToolButton {
public:
    explicit CloseIcon(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The translucent dark layer with a progress indicator that covers a
// dialog while it saves. Clicks go through it, so the close icon still
// closes the dialog.
class BusyLayer : public QWidget {
public:
    BusyLayer(int alpha, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_alpha;
};

} // namespace RecordDialogParts

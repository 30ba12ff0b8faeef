#pragma once

#include <QCoroTask>
#include <QIcon>
#include <QString>
#include <QWidget>

class DialogActionButton;

// The box of a confirmation: an icon and a title, the question, optionally
// a detail (a path, say) in a light box in the monospaced face, and
// "Cancel" and the action side by side. The action closes the dialog with
// the result true, "Cancel" without a result. Escape answers as a click
// outside does: like "Cancel" where the caller lets that close the dialog,
// not at all where only a button may answer (a "cancel" that throws work
// away, say).
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 440;

    struct Content {
        QIcon icon;
        QString title;
        QString message;
        QString detail;
        QString confirmText;
        // Red for a destructive action, dark otherwise.
        bool destructive = false;
        QString cancelText = QStringLiteral("Cancel");
    };

    explicit ConfirmDialog(const Content &content, QWidget *parent = nullptr);

    DialogActionButton *cancelButton() const { return m_cancel; }
    DialogActionButton *confirmButton() const { return m_confirm; }

    // Asks in the window of `from`; a click outside the box answers like
    // "Cancel". True when the action was chosen; false without a navigator.
    static QCoro::Task<bool> ask(QWidget *from, Content content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DialogActionButton *m_cancel;
    DialogActionButton *m_confirm;
};

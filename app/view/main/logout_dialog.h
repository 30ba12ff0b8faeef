#pragma once

#include <QWidget>

class DialogActionButton;

// The box of the logout confirmation: a red badge, "Logout", the question,
// and "Cancel" and "Logout" side by side. "Logout" closes the dialog with
// the result true, "Cancel" without a result.
class LogoutDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 400;

    explicit LogoutDialog(QWidget *parent = nullptr);

    DialogActionButton *cancelButton() const { return m_cancel; }
    DialogActionButton *logoutButton() const { return m_logout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DialogActionButton *m_cancel;
    DialogActionButton *m_logout;
};

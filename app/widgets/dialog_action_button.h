#pragma once

#include <QAbstractButton>
#include <QColor>

// A button of a confirmation dialog: a rounded box, filled or outlined, with
// its title centred. It shades while hovered or pressed; Tab reaches it and
// it shows the focus ring then.
class DialogActionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        // No outline when transparent.
        QColor outline;
        QColor text;
    };

    static constexpr int buttonHeight = 48;

    DialogActionButton(const QString &title, const Look &look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    Look m_look;
};

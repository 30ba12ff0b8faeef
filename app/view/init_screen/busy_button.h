#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// The main button of an account form: full width, brand blue, its label in
// white. While busy it is disabled, dimmed, and shows a small white spinner
// in place of its label.
class BusyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString &label, int height, QWidget *parent = nullptr);

    bool isBusy() const;
    void setBusy(bool busy);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_spin;
    bool m_busy = false;
};

#pragma once

#include <QAbstractButton>

// A discovered phone in the Wi-Fi tab: a phone icon and its address in the
// monospaced face. A tap connects to it.
class AddressChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddressChip(const QString &address, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include <QLineEdit>

// The Wi-Fi tab's field for the phone's address: a computer icon, the hint,
// and the typed text in the monospaced face. Its border darkens while it
// has the focus.
class AddressField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int fieldHeight = 44;

    explicit AddressField(QWidget *parent = nullptr);
};

#pragma once

#include <QAbstractButton>

// The small light tile with a back arrow at the top of the sign-up and
// reset forms.
class BackButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BackButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include <QAbstractButton>
#include <QColor>

// A button of the editor's top bar: a tile tinted in its colour with the
// icon and the label in that colour, or, when filled, the colour as the
// tile with a white icon and label. Grey while disabled.
class TopBarButton : public QAbstractButton {
    Q_OBJECT
public:
    TopBarButton(const char *iconName, const QString &label, const QColor &color, bool filled, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QColor m_color;
    bool m_filled;
};

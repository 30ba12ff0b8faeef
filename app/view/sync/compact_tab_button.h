#pragma once

#include <QAbstractButton>
#include <QIcon>

class ToggleAnimation;

// One of the two tab buttons of the compact sync centre: an icon and the
// tab's title, filled dark while its tab is selected, white with a light
// border otherwise; the change animates.
class CompactTabButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 48;

    CompactTabButton(const QIcon &icon, const QString &title, QWidget *parent = nullptr);

    bool isSelected() const;
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    ToggleAnimation *m_selection;
};

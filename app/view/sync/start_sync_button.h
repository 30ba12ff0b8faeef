#pragma once

#include <QAbstractButton>
#include <QIcon>

class ToggleAnimation;

// The big centred start button of a sync tab (`_buildSyncButton`): dark
// with a soft shadow and white icon and label while it may start a sync,
// light grey with grey icon and label otherwise, when it ignores clicks.
// The change between the two looks animates.
class StartSyncButton : public QAbstractButton {
    Q_OBJECT
public:
    StartSyncButton(const QIcon &icon, const QString &label, QWidget *parent = nullptr);

    // Enabled or not, with the animated change of look.
    void setReady(bool ready);

    QSize sizeHint() const override;
    // The room the shadow takes on every side of the button's box; a tab
    // counts it into the gaps around the button.
    static int shadowReach();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    ToggleAnimation *m_ready;
};

#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// Where the sync centre's selected tab stands. A new tab slides in from
// the side of its index; the one it replaces goes at once.
class TabSlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int slideMs = 250;

    explicit TabSlot(QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Takes `content` and deletes the one before. `direction`: +1
    // slides in from the right, -1 from the left, 0 shows it in place.
    void setContent(QWidget *content, int direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    QVariantAnimation *m_slide;
    int m_offset = 0;
};

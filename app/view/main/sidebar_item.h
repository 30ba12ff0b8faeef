#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

#include <functional>

class QVariantAnimation;

// One entry of the sidebar: an icon and, in the wide form, its label. Its
// colours show whether it is selected or hovered; they change with a short
// fade.
class SidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int fadeMs = 150;
    static constexpr int iconSize = 22;

    struct Look {
        QColor background;
        QColor icon;
        QColor label;
        int labelWeight = 500;

        bool operator==(const Look &other) const = default;
    };

    SidebarItem(const QIcon &icon, const QString &label, bool isDestructive, std::function<void()> onTap,
                QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    bool isHovered() const { return m_isHovered; }
    bool isDestructive() const { return m_isDestructive; }

    // The look of a state; an item is active when selected or hovered.
    static Look lookFor(bool selected, bool hovered, bool destructive);
    // The look the item fades to, and the one it shows now.
    Look targetLook() const;
    const Look &shownLook() const { return m_shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void restyle();

    QIcon m_icon;
    bool m_isSelected = false;
    bool m_isExpanded = true;
    bool m_isHovered = false;
    bool m_isDestructive;
    QVariantAnimation *m_fade;
    Look m_from;
    Look m_shown;
};

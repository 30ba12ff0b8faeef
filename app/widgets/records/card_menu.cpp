/*
 * Builds a record card's popup menu from widget actions whose rows paint their own text colour and
 * hover fill. Each row's action carries its Value as data, which action() looks up. A left-button
 * release inside a row triggers that action. The triggered handler closes the menu and then runs
 * the callback given to the constructor.
 */
#include "widgets/records/card_menu.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {

constexpr int rowHeight = 48;
constexpr int rowWidth = 160;

// One row of the menu; its own text colour, which a style sheet cannot give
// a single entry.
class MenuRow : public QWidget {
public:
    // The action is created and parented by the menu; the row keeps only a pointer to it so it can
    // trigger it.
    MenuRow(const QString &text, const QColor &color, QAction *action)
        : m_text(text)
        , m_color(color)
        , m_action(action)
    {
        setFixedSize(rowWidth, rowHeight);
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_hovered)
            p.fillRect(rect(), QColor(0xF1, 0xF5, 0xF9));
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(m_color);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a release that ends inside the row counts, so pressing a row and dragging off it
        // chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action->trigger();
    }

private:
    void setHovered(bool hovered)
    {
        m_hovered = hovered;
        update();
    }

    QString m_text;
    QColor m_color;
    QAction *m_action;
    bool m_hovered = false;
};

} // namespace

CardMenu::CardMenu(std::function<void()> onEdit, std::function<void()> onDelete, QWidget *parent)
    : QMenu(parent)
{
    // Rows appear in the order they are added, so Edit sits above Delete.
    addRow(QStringLiteral("Edit"), QColor(0x04, 0x12, 0x27), edit, std::move(onEdit));
    addRow(QStringLiteral("Delete"), QColor(0xDC, 0x26, 0x26), remove, std::move(onDelete));
}

QAction *CardMenu::action(Value value) const
{
    for (QAction *candidate : actions()) {
        // A linear scan over the menu's actions. Data set by addRow holds int(value); an action
        // without such data converts to 0 and matches neither edit (1) nor remove (2).
        if (candidate->data().toInt() == value)
            return candidate;
    }
    return nullptr;
}

QAction *CardMenu::addRow(const QString &text, const QColor &color, Value value, std::function<void()> run)
{
    auto *action = new QWidgetAction(this);
    action->setText(text);
    action->setData(int(value));
    action->setDefaultWidget(new MenuRow(text, color, action));
    // close() runs first, so the menu is gone before the callback runs. An empty std::function is
    // skipped rather than called.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        close();
        if (run)
            run();
    });
    addAction(action);
    return action;
}

/*
 * Builds the grid's row and column menus from a list of items, each with an icon, a label, an
 * action and a destructive flag. Each item is a QWidgetAction whose face widget closes the menu
 * and triggers the action on mouse release. The trigger only queues the item's function on the
 * event loop, so the function runs after the menu has gone. Menus belong to the given widget,
 * delete themselves once closed and are returned as soon as they pop up.
 */
#include "widgets/excel/sheet_menus.h"

#include "widgets/excel/excel_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidgetAction>

namespace SheetMenus {

namespace {

// `destructive` paints the icon and label in the danger colour instead of ink.
struct Item {
    const char *icon;
    QString label;
    std::function<void()> action;
    bool destructive = false;
};

// An item's face: a click on it chooses the item.
class ItemFace : public QWidget {
public:
    ItemFace(QAction *action, QMenu *menu)
        : m_action(action)
        , m_menu(menu)
    {
    }

protected:
    // The menu closes first; the triggered handler only queues the item's function, so the
    // function never runs while the menu is still open.
    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_menu->close();
        m_action->trigger();
    }

private:
    QAction *m_action;
    QMenu *m_menu;
};

// One 48 px item: its icon and label, red for a deletion.
QWidgetAction *menuItem(QMenu *menu, const Item &item)
{
    auto *action = new QWidgetAction(menu);
    action->setText(item.label);
    auto *face = new ItemFace(action, menu);
    // The object name lets the ID selectors below style only this face, not its icon and label
    // children.
    face->setObjectName(QStringLiteral("sheetMenuItem"));
    face->setFixedHeight(ExcelStyle::menuItemHeight);
    face->setMinimumWidth(200);
    // Without hover events, a plain widget never repaints for the :hover rule in its style sheet.
    face->setAttribute(Qt::WA_Hover);
    face->setStyleSheet(QStringLiteral("#sheetMenuItem { background: white; } #sheetMenuItem:hover { background: #F2F2F2; }"));
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(16, 0, 24, 0);
    row->setSpacing(12);
    const QColor colour = item.destructive ? ExcelStyle::danger : ExcelStyle::ink;
    auto *icon = new QLabel(face);
    icon->setPixmap(tintedPixmap(ExcelStyle::icon(item.icon), colour, 20, menu->devicePixelRatioF()));
    row->addWidget(icon);
    TextMontserrat::Style style;
    style.size = 14;
    style.weight = 500;
    style.color = colour;
    // A stretch of 1 gives the label the remaining width; the icon keeps its pixmap size.
    row->addWidget(new TextMontserrat(item.label, style, face), 1);
    action->setDefaultWidget(face);
    // The operation runs once the menu has gone.
    const std::function<void()> run = item.action;
    // The function is copied into the lambda, so it outlives the item list, which is a temporary
    // in showRowMenu and showColumnMenu.
    QObject::connect(action, &QAction::triggered, [run] { QTimer::singleShot(0, run); });
    return action;
}

QMenu *showMenu(QWidget *owner, QPoint globalPos, const QList<Item> &items)
{
    auto *menu = new QMenu(owner);
    // The menu frees itself when closed, whether or not an item was chosen, so callers must not
    // keep the returned pointer past the close.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; border-radius: 8px;"
                                       " padding: 6px 0; }"));
    for (const Item &item : items)
        menu->addAction(menuItem(menu, item));
    // popup does not block; the menu is returned while it is still open.
    menu->popup(globalPos);
    return menu;
}

} // namespace

QMenu *showRowMenu(QWidget *owner, QPoint globalPos, RowActions actions)
{
    // Items appear top to bottom in this order; only Delete is marked destructive.
    return showMenu(owner, globalPos,
                    {{"arrow_up", QStringLiteral("Insert Row Above"), actions.insertAbove},
                     {"arrow_down", QStringLiteral("Insert Row Below"), actions.insertBelow},
                     {"delete", QStringLiteral("Delete Row"), actions.remove, true}});
}

QMenu *showColumnMenu(QWidget *owner, QPoint globalPos, ColumnActions actions)
{
    return showMenu(owner, globalPos,
                    {{"edit", QStringLiteral("Edit Column"), actions.edit},
                     {"chevron_left", QStringLiteral("Insert Column Left"), actions.insertLeft},
                     {"chevron_right", QStringLiteral("Insert Column Right"), actions.insertRight},
                     {"delete", QStringLiteral("Delete Column"), actions.remove, true}});
}

} // namespace SheetMenus

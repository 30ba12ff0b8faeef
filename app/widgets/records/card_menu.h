#pragma once

#include <QMenu>

#include <functional>

// The Edit / Delete menu of a record card: two rows 48 px high, "Edit"
// (value 1) and "Delete" (value 2, in red). Choosing a row runs its action.
class CardMenu : public QMenu {
    Q_OBJECT
public:
    enum Value { edit = 1, remove = 2 };

    CardMenu(std::function<void()> onEdit, std::function<void()> onDelete, QWidget *parent = nullptr);

    // The action of a value (edit or remove).
    QAction *action(Value value) const;

private:
    QAction *addRow(const QString &text, const QColor &color, Value value, std::function<void()> run);
};

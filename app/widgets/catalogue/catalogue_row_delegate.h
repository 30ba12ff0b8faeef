#pragma once

#include <QStyledItemDelegate>

#include <optional>

// Draws the rows of a catalogue list and turns clicks into actions: the
// edit and delete buttons of a row, or the row elsewhere. A delete button
// of an entry that cannot be deleted takes no click. Tooltips name the
// buttons.
class CatalogueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { edit, remove };

    // Where the button of `action` stands in a row drawn in `row`.
    virtual QRect actionRect(const QRect &row, Action action) const = 0;

signals:
    void editRequested(int row);
    void deleteRequested(int row);
    void rowTapped(int row);

protected:
    CatalogueRowDelegate(QString editTip, QString deleteTip, QObject *parent);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    static bool isHovered(const QStyleOptionViewItem &option);
    static bool isDeletable(const QModelIndex &index);

private:
    std::optional<Action> actionAt(const QPoint &pos, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const;

    QString m_editTip;
    QString m_deleteTip;
    QPersistentModelIndex m_pressed;
};

/*
 * Turns mouse events on catalogue rows into the delegate's signals and tooltips. editorEvent
 * remembers the row of a press and, on a left release over the same row, hit-tests the position
 * against the subclass's actionRect: edit first, then remove, else the row itself. helpEvent uses
 * the same hit test through actionAt to choose a tooltip. A remove button on a row the model marks
 * as not deletable gives neither a signal nor a tooltip.
 */
#include "widgets/catalogue/catalogue_row_delegate.h"

#include "widgets/catalogue/catalogue_list_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

CatalogueRowDelegate::CatalogueRowDelegate(QString editTip, QString deleteTip, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_editTip(std::move(editTip))
    , m_deleteTip(std::move(deleteTip))
{
}

bool CatalogueRowDelegate::isHovered(const QStyleOptionViewItem &option)
{
    return option.state.testFlag(QStyle::State_MouseOver);
}

bool CatalogueRowDelegate::isDeletable(const QModelIndex &index)
{
    // Reads the model's DeletableRole; a row without that data converts to false and so cannot be
    // deleted.
    return index.data(CatalogueListModel::DeletableRole).toBool();
}

std::optional<CatalogueRowDelegate::Action> CatalogueRowDelegate::actionAt(const QPoint &pos,
                                                                           const QStyleOptionViewItem &option,
                                                                           const QModelIndex &index) const
{
    // Edit is tested first, so a point where the two rects overlap counts as edit.
    if (actionRect(option.rect, Action::edit).contains(pos))
        return Action::edit;
    if (actionRect(option.rect, Action::remove).contains(pos))
        return isDeletable(index) ? std::optional<Action>(Action::remove) : std::nullopt;
    return std::nullopt;
}

bool CatalogueRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Any press records its row. Returning false lets the view handle the press as usual.
        m_pressed = index;
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A click is a press and a release on the same row.
    if (mouse->button() != Qt::LeftButton || m_pressed != index || !option.rect.contains(mouse->position().toPoint()))
        return false;
    // Cleared after a click, so a later release without a new press on this row is not taken as a
    // click.
    m_pressed = QPersistentModelIndex();
    const QPoint pos = mouse->position().toPoint();
    if (actionRect(option.rect, Action::edit).contains(pos))
        emit editRequested(index.row());
    else if (actionRect(option.rect, Action::remove).contains(pos)) {
        if (isDeletable(index))
            emit deleteRequested(index.row());
    } else
        emit rowTapped(index.row());
    // True marks the release as handled, including a click on a remove button that sends nothing.
    return true;
}

bool CatalogueRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const std::optional<Action> action = actionAt(event->pos(), option, index);
    if (!action) {
        // Away from both buttons any shown tip is hidden, and returning true keeps the base
        // delegate from showing a tooltip of its own.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), *action == Action::edit ? m_editTip : m_deleteTip, view);
    return true;
}

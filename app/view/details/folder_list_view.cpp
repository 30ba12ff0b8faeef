/*
 * Fits the generic painted-row list to folder rows, with ModernFolderCard as the delegate that
 * decides which part of a row a point hits. The base view reports hits as int part numbers. This
 * class casts them to the card's Target, answers tooltips, passes hover on by folder path, and
 * turns taps on edit and delete into row signals.
 */
#include "view/details/folder_list_view.h"

#include "view/details/folder_list_model.h"

namespace {

using FolderTarget = ModernFolderCard::Target;

// The card's parts are the list's part numbers.
static_assert(int(FolderTarget::none) == PaintedRowListView::noTarget && int(FolderTarget::row) == PaintedRowListView::rowTarget
              && int(FolderTarget::checkbox) == PaintedRowListView::checkboxTarget);

} // namespace

FolderListView::FolderListView(FolderListModel *model, QWidget *parent)
    : PaintedRowListView(model, parent)
    , m_model(model)
    , m_card(new ModernFolderCard(this))
{
    setItemDelegate(m_card);
    // Any repaint the card asks for redraws the whole viewport.
    connect(m_card, &ModernFolderCard::repaintNeeded, viewport(), qOverload<>(&QWidget::update));
    // The rows still reading their metadata shimmer.
    connect(&model->lookups(), &FolderCardLookups::pendingChanged, this, &FolderListView::runShimmerClock);
    connect(this, &PaintedRowListView::partTapped, this, &FolderListView::emitTap);
}

void FolderListView::setSelecting(bool selecting)
{
    m_card->setSelectionMode(selecting);
}

int FolderListView::targetAt(const QRect &item, const QPoint &pos) const
{
    return int(ModernFolderCard::targetAt(item, pos));
}

void FolderListView::hover(int row, int target)
{
    // A negative row, meaning the pointer is off every row, is passed on as an empty path.
    const QString path = row >= 0 ? m_model->folderAt(row).path : QString();
    m_card->hover(path, FolderTarget(target));
}

QString FolderListView::toolTipOf(int target) const
{
    switch (FolderTarget(target)) {
    case FolderTarget::edit:
        return QStringLiteral("Edit");
    case FolderTarget::remove:
        return QStringLiteral("Delete");
    default:
        return QString();
    }
}

void FolderListView::emitTap(int row, int target)
{
    switch (FolderTarget(target)) {
    case FolderTarget::edit:
        emit editTapped(row);
        break;
    case FolderTarget::remove:
        emit deleteTapped(row);
        break;
    // Taps on the row or on its checkbox give no signal here.
    default:
        break;
    }
}

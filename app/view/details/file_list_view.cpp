/*
 * Joins the model's rows to ModernFileCard, which paints each row as the item delegate and reports
 * which part a point falls on. The base PaintedRowListView turns mouse input into part numbers
 * through targetAt, hover and partTapped. Each paint is bracketed: startPaint runs before the rows
 * paint, and afterwards the shimmer clock runs only while a painted row still waits for its
 * picture.
 */
#include "view/details/file_list_view.h"

#include "view/details/file_list_model.h"

namespace {

using FileTarget = ModernFileCard::Target;

// The card's parts are the list's part numbers.
static_assert(int(FileTarget::none) == PaintedRowListView::noTarget && int(FileTarget::row) == PaintedRowListView::rowTarget
              && int(FileTarget::checkbox) == PaintedRowListView::checkboxTarget);

} // namespace

FileListView::FileListView(FileListModel *model, QWidget *parent)
    : PaintedRowListView(model, parent)
    , m_model(model)
    , m_card(new ModernFileCard(this))
{
    setItemDelegate(m_card);
    // When the card needs a redraw outside a paint, such as a hover change, the whole viewport is
    // repainted.
    connect(m_card, &ModernFileCard::repaintNeeded, viewport(), qOverload<>(&QWidget::update));
    connect(this, &PaintedRowListView::partTapped, this, &FileListView::emitTap);
}

void FileListView::setSelecting(bool selecting)
{
    m_card->setSelectionMode(selecting);
}

void FileListView::paintEvent(QPaintEvent *event)
{
    m_card->startPaint();
    PaintedRowListView::paintEvent(event);
    runShimmerClock(m_card->paintedPendingPicture());
}

int FileListView::targetAt(const QRect &item, const QPoint &pos) const
{
    return int(ModernFileCard::targetAt(item, pos));
}

void FileListView::hover(int row, int target)
{
    // A row of -1 means the pointer is over no row, and the empty path clears the card's hover.
    const QString path = row >= 0 ? m_model->fileAt(row).path : QString();
    m_card->hover(path, FileTarget(target));
}

QString FileListView::toolTipOf(int target) const
{
    switch (FileTarget(target)) {
    case FileTarget::download:
        return QStringLiteral("Download");
    case FileTarget::rename:
        return QStringLiteral("Rename");
    case FileTarget::remove:
        return QStringLiteral("Delete");
    // The row body, the checkbox and empty space have no tooltip.
    default:
        return QString();
    }
}

void FileListView::emitTap(int row, int target)
{
    // Only the three action buttons become signals here; taps on the row body, the checkbox or
    // nothing emit none of these.
    switch (FileTarget(target)) {
    case FileTarget::download:
        emit downloadTapped(row);
        break;
    case FileTarget::rename:
        emit renameTapped(row);
        break;
    case FileTarget::remove:
        emit deleteTapped(row);
        break;
    default:
        break;
    }
}

#include "view/details/file_list_view.h"

#include "view/details/file_list_model.h"

namespace {

using Target = ModernFileCard::Target;

// The card's parts are the list's part numbers.
static_assert(int(Target::none) == PaintedRowListView::noTarget && int(Target::row) == PaintedRowListView::rowTarget
              && int(Target::checkbox) == PaintedRowListView::checkboxTarget);

} // namespace

FileListView::FileListView(FileListModel *model, QWidget *parent)
    : PaintedRowListView(model, parent)
    , m_model(model)
    , m_card(new ModernFileCard(this))
{
    setItemDelegate(m_card);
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
    const QString path = row >= 0 ? m_model->fileAt(row).path : QString();
    m_card->hover(path, Target(target));
}

QString FileListView::toolTipOf(int target) const
{
    switch (Target(target)) {
    case Target::download:
        return QStringLiteral("Download");
    case Target::rename:
        return QStringLiteral("Rename");
    case Target::remove:
        return QStringLiteral("Delete");
    default:
        return QString();
    }
}

void FileListView::emitTap(int row, int target)
{
    switch (Target(target)) {
    case Target::download:
        emit downloadTapped(row);
        break;
    case Target::rename:
        emit renameTapped(row);
        break;
    case Target::remove:
        emit deleteTapped(row);
        break;
    default:
        break;
    }
}

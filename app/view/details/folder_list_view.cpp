#include "view/details/folder_list_view.h"

#include "view/details/folder_list_model.h"
#include "widgets/shimmer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

FolderListView::FolderListView(FolderListModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_card(new ModernFolderCard(this))
{
    setModel(model);
    setItemDelegate(m_card);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"
                                 "QScrollBar:vertical { width: 8px; background: transparent; margin: 6px 0; }"
                                 "QScrollBar::handle:vertical { background: #CBD5E1; border-radius: 4px; min-height: 32px; }"
                                 "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                 "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_pressConsumed = true;
        if (m_pressed.row >= 0)
            emit longPressed(m_pressed.row);
    });
    connect(m_card, &ModernFolderCard::repaintNeeded, viewport(), qOverload<>(&QWidget::update));
    connect(&model->lookups(), &FolderCardLookups::pendingChanged, this, &FolderListView::followLookups);
    connect(model, &QAbstractItemModel::modelReset, this, &FolderListView::cancelPress);
}

void FolderListView::setSelecting(bool selecting)
{
    m_card->setSelectionMode(selecting);
}

void FolderListView::followLookups(bool pending)
{
    // The rows still reading their metadata shimmer; the clock runs only
    // while there are such rows.
    ShimmerClock &clock = ShimmerClock::shared();
    if (pending) {
        clock.subscribe(this);
        connect(&clock, &ShimmerClock::tick, viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
    } else {
        clock.unsubscribe(this);
        disconnect(&clock, &ShimmerClock::tick, viewport(), nullptr);
    }
}

FolderListView::Hit FolderListView::hitAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    const ModernFolderCard::Target target = ModernFolderCard::targetAt(visualRect(index), pos);
    if (target == ModernFolderCard::Target::none)
        return {};
    return {index.row(), target};
}

void FolderListView::hoverAt(const QPoint &pos)
{
    const Hit hit = hitAt(pos);
    const QString path = hit.row >= 0 ? m_model->folderAt(hit.row).path : QString();
    m_card->hover(path, hit.target);
    viewport()->setCursor(hit.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FolderListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = hitAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_pressConsumed = false;
    if (m_pressed.target == ModernFolderCard::Target::row)
        m_longPress.start();
    event->accept();
}

void FolderListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Two quick taps are two taps.
    mousePressEvent(event);
}

void FolderListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    hoverAt(pos);
    if (m_pressed.row >= 0 && (pos - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        cancelPress();
    event->accept();
}

void FolderListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_longPress.stop();
    const Hit pressed = m_pressed;
    const bool consumed = m_pressConsumed;
    m_pressed = Hit();
    event->accept();
    const Hit released = hitAt(event->position().toPoint());
    if (consumed || pressed.row < 0 || pressed.row != released.row || pressed.target != released.target)
        return;
    switch (pressed.target) {
    case ModernFolderCard::Target::row:
        emit tapped(pressed.row);
        break;
    case ModernFolderCard::Target::checkbox:
        emit checkboxTapped(pressed.row);
        break;
    case ModernFolderCard::Target::edit:
        emit editTapped(pressed.row);
        break;
    case ModernFolderCard::Target::remove:
        emit deleteTapped(pressed.row);
        break;
    case ModernFolderCard::Target::none:
        break;
    }
}

void FolderListView::leaveEvent(QEvent *event)
{
    m_card->hover(QString(), ModernFolderCard::Target::none);
    QListView::leaveEvent(event);
}

bool FolderListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        if (hit.target == ModernFolderCard::Target::edit)
            QToolTip::showText(help->globalPos(), QStringLiteral("Edit"), viewport());
        else if (hit.target == ModernFolderCard::Target::remove)
            QToolTip::showText(help->globalPos(), QStringLiteral("Delete"), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Leave)
        m_card->hover(QString(), ModernFolderCard::Target::none);
    return QListView::viewportEvent(event);
}

void FolderListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // The row under a still pointer changes as the list moves.
    if (viewport()->underMouse())
        hoverAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void FolderListView::cancelPress()
{
    m_longPress.stop();
    m_pressed = Hit();
}

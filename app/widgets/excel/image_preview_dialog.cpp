/*
 * Shows one picture cell over a darkened window: a caption strip with a close button, a fixed-size
 * stacked area, and a strip with Change and Remove. The stacked area starts on a spinner and
 * switches to either the zoomable picture or a "Failed to load" box. The constructor starts the
 * asynchronous load at once; when the load ends, the stack switches page unless the dialog has
 * been destroyed meanwhile. Each button leaves the route with an Action as an int, or with
 * nothing, and ask maps that result back. PicturePanner keeps a zoom relative to the fitted view
 * and reapplies it after every refit.
 */
#include "widgets/excel/image_preview_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/sheet_picture_loader.h"
#include "widgets/focus_ring.h"
#include "widgets/loading_widget.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QGraphicsPixmapItem>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The picture area takes this share of each window side; for example, a 1400×900 window gives
// 980×630.
constexpr double shownShare = 0.7;
// Decoded a little beyond the shown size, so zooming in stays sharp.
constexpr int previewCoverSide = 2048;
// Shared by the caption and action strips: a translucent black fill with rounded corners.
const QString stripStyle = QStringLiteral("background: rgba(0, 0, 0, 138); border-radius: 8px;");

// The preview's barrier darkens the whole window more than other dialogs'.
class PreviewBarrierRoute : public DialogRoute {
public:
    using DialogRoute::DialogRoute;

protected:
    // Replaces DialogRoute's painting with a single fill of barrierColor over the whole route.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ImagePreviewDialog::barrierColor());
    }
};

QToolButton *stripButton(const char *icon, const QString &text, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(QIcon(tintedPixmap(ExcelStyle::icon(icon), colour, 20, parent->devicePixelRatioF())));
    // An empty text makes an icon-only button, as with the close button.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(TextMontserrat::montserrat(14, 500));
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; padding: 8px 12px; }"
                                         " QToolButton:hover { background: rgba(255, 255, 255, 30); border-radius: 6px; }")
                              .arg(colour.name()));
    // On the strips' dark veil.
    FocusRing::attach(button, 6, Qt::black);
    return button;
}

} // namespace

// The pixmap item is created without a parent and added to the scene, which owns it; the scene
// itself is owned by the view.
PicturePanner::PicturePanner(QWidget *parent)
    : QGraphicsView(parent)
    , m_item(new QGraphicsPixmapItem)
{
    setScene(new QGraphicsScene(this));
    scene()->addItem(m_item);
    m_item->setTransformationMode(Qt::SmoothTransformation);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragging pans the view even with the scroll bars hidden. AnchorUnderMouse keeps the point
    // under the cursor fixed when zoomBy scales.
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    // The mouse pans and zooms it; Tab passes it by.
    setFocusPolicy(Qt::NoFocus);
}

// Sets the scene rect to the picture's bounds so panning stops at its edges, resets the zoom to 1,
// and fits the picture whole.
void PicturePanner::setPicture(const QImage &picture)
{
    m_item->setPixmap(QPixmap::fromImage(picture));
    scene()->setSceneRect(m_item->boundingRect());
    m_zoom = 1.0;
    fit();
}

void PicturePanner::zoomBy(double factor)
{
    // Clamps the new zoom and scales only by the ratio between new and old. For example, a zoom of
    // 2.0 with factor 1.5 clamps to 2.5, so the view scales by 1.25. At a limit, next equals
    // m_zoom and nothing changes.
    const double next = std::clamp(m_zoom * factor, minZoom, maxZoom);
    if (next == m_zoom)
        return;
    scale(next / m_zoom, next / m_zoom);
    m_zoom = next;
}

void PicturePanner::fit()
{
    // Before any picture is set, the pixmap is null and there is nothing to fit.
    if (m_item->pixmap().isNull())
        return;
    // fitInView replaces the current scale with the one that shows the whole picture, so the
    // stored zoom is applied again on top of it.
    fitInView(m_item, Qt::KeepAspectRatio);
    scale(m_zoom, m_zoom);
}

void PicturePanner::wheelEvent(QWheelEvent *event)
{
    // One wheel notch forward (120) gives 1.0015^120 ≈ 1.197; one notch back gives ≈ 0.835. The
    // event is accepted so the view does not also scroll.
    zoomBy(std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

void PicturePanner::resizeEvent(QResizeEvent *event)
{
    // The base class resizes the viewport first, so the refit uses the new size and keeps the same
    // relative zoom.
    QGraphicsView::resizeEvent(event);
    fit();
}

const QString ImagePreviewDialog::failedText = QStringLiteral("Failed to load");

ImagePreviewDialog::ImagePreviewDialog(const QString &address, const QString &caption, QSize window, QWidget *parent)
    : QWidget(parent)
    , m_bound(int(window.width() * shownShare), int(window.height() * shownShare))
{
    // With a translucent background, only the strips and the picture area are drawn, and the
    // route's barrier shows around them.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *captionStrip = new QWidget(this);
    captionStrip->setAttribute(Qt::WA_StyledBackground);
    captionStrip->setStyleSheet(stripStyle);
    auto *captionRow = new QHBoxLayout(captionStrip);
    captionRow->setContentsMargins(16, 4, 4, 4);
    m_caption = new QLabel(caption, captionStrip);
    m_caption->setFont(TextMontserrat::montserrat(14, 500));
    m_caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    captionRow->addWidget(m_caption, 1);
    m_close = stripButton("close", QString(), Qt::white, captionStrip);
    m_close->setToolTip(QStringLiteral("Close"));
    captionRow->addWidget(m_close);
    column->addWidget(captionStrip);

    auto *states = new QWidget(this);
    // A fixed size keeps the dialog's layout still while the stack switches between loading,
    // picture and failure.
    states->setFixedSize(m_bound);
    m_states = new QStackedLayout(states);
    m_loading = new LoadingWidget(states);
    m_panner = new PicturePanner(states);
    m_failed = new QWidget(states);
    auto *failedColumn = new QVBoxLayout(m_failed);
    auto *failedBox = new QWidget(m_failed);
    failedBox->setFixedSize(300, 200);
    failedBox->setAttribute(Qt::WA_StyledBackground);
    failedBox->setStyleSheet(QStringLiteral("background: #212121; border-radius: 12px;"));
    auto *failedInside = new QVBoxLayout(failedBox);
    failedInside->setAlignment(Qt::AlignCenter);
    auto *brokenIcon = new QLabel(failedBox);
    brokenIcon->setPixmap(tintedPixmap(ExcelStyle::icon("broken_image"), ExcelStyle::hint, 64, devicePixelRatioF()));
    brokenIcon->setAlignment(Qt::AlignCenter);
    brokenIcon->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *failedLabel = new QLabel(failedText, failedBox);
    failedLabel->setAlignment(Qt::AlignCenter);
    failedLabel->setFont(TextMontserrat::montserrat(14, 400));
    failedLabel->setStyleSheet(QStringLiteral("color: #9E9E9E; background: transparent;"));
    failedInside->addWidget(brokenIcon);
    failedInside->addWidget(failedLabel);
    failedColumn->addWidget(failedBox, 0, Qt::AlignCenter);
    // The first widget added becomes the stack's current page, so the spinner shows until load
    // finishes.
    m_states->addWidget(m_loading);
    m_states->addWidget(m_panner);
    m_states->addWidget(m_failed);
    column->addWidget(states, 1, Qt::AlignCenter);

    auto *actionStrip = new QWidget(this);
    actionStrip->setAttribute(Qt::WA_StyledBackground);
    actionStrip->setStyleSheet(stripStyle);
    auto *actionRow = new QHBoxLayout(actionStrip);
    actionRow->setContentsMargins(8, 4, 8, 4);
    actionRow->addStretch();
    m_change = stripButton("edit", QStringLiteral("Change"), Qt::white, actionStrip);
    m_remove = stripButton("delete", QStringLiteral("Remove"), QColor(0xEF, 0x9A, 0x9A), actionStrip);
    actionRow->addWidget(m_change);
    actionRow->addSpacing(16);
    actionRow->addWidget(m_remove);
    actionRow->addStretch();
    column->addWidget(actionStrip);

    connect(m_close, &QAbstractButton::clicked, this, [this] { leaveWith(std::nullopt); });
    connect(m_change, &QAbstractButton::clicked, this, [this] { leaveWith(Action::change); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] { leaveWith(Action::remove); });
    // The width is at least 420 so the strips fit in small windows; for example, a 500 px wide
    // window gives a 350 px bound but a 420 px dialog. The load is started right after this and is
    // not awaited.
    setFixedWidth(std::max(m_bound.width(), 420));
    (void)load(address);
}

QColor ImagePreviewDialog::barrierColor()
{
    // Black at 87% opacity.
    return QColor::fromRgbF(0, 0, 0, 0.87f);
}

QString ImagePreviewDialog::captionFor(const QString &columnName, int row)
{
    // Rows are zero-based here: captionFor("Photo", 0) gives "Photo - Row 1".
    return columnName + QStringLiteral(" - Row ") + QString::number(row + 1);
}

QString ImagePreviewDialog::caption() const
{
    return m_caption->text();
}

bool ImagePreviewDialog::isPictureShown() const
{
    // The state is read from the stack's current page: the panner means the picture is shown, the
    // failure box means loading failed.
    return m_states->currentWidget() == m_panner;
}

bool ImagePreviewDialog::hasFailed() const
{
    return m_states->currentWidget() == m_failed;
}

QCoro::Task<> ImagePreviewDialog::load(QString address)
{
    // If the dialog is destroyed while the load is awaited, `self` becomes null and the coroutine
    // returns without touching any member.
    const QPointer<ImagePreviewDialog> self(this);
    QImage picture;
    // Any exception from the loader is treated the same as a null image, which shows the failure
    // box.
    try {
        picture = co_await SheetPictureLoader::shared().picture(address, previewCoverSide);
    } catch (...) {
        picture = QImage();
    }
    if (!self)
        co_return;
    if (picture.isNull()) {
        m_states->setCurrentWidget(m_failed);
        co_return;
    }
    m_panner->setPicture(picture);
    m_states->setCurrentWidget(m_panner);
}

// No action maps to an invalid QVariant, which ask reads as nothing, the same as closing.
void ImagePreviewDialog::leaveWith(std::optional<Action> action)
{
    if (Route *route = Route::of(this))
        route->leave(action ? QVariant::fromValue(int(*action)) : QVariant());
}

QCoro::Task<std::optional<ImagePreviewDialog::Action>> ImagePreviewDialog::ask(QWidget *from, QString address,
                                                                               QString caption)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return std::nullopt;
    // The window's size is read before the push and bounds the preview's picture area.
    const QSize window = from->window()->size();
    // Uses PreviewBarrierRoute, so this dialog's surroundings are darker than those of the other
    // dialogs.
    auto *route = new PreviewBarrierRoute(new ImagePreviewDialog(address, caption, window), DialogRoute::ScrimTap::Closes);
    const QVariant chosen = co_await navigator->push(route);
    if (!chosen.isValid())
        co_return std::nullopt;
    co_return Action(chosen.toInt());
}

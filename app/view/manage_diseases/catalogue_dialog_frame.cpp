/*
 * Builds the shared frame of the catalogue dialogs: a fixed-size column of a header band with the
 * title, an open body layout that subclasses fill, and a footer with Cancel and the confirm
 * button. Cancel leaves the route at once. Confirm only emits confirmed, so each subclass decides
 * what a press does. A loading overlay covers the whole frame, follows its size in resizeEvent and
 * is shown through setBusy. paintEvent clips to the rounded shape and paints the two grey bands
 * with the same heights the layout gives them.
 */
#include "view/manage_diseases/catalogue_dialog_frame.h"

#include "framework/responsive_watcher.h"
#include "framework/route.h"
#include "utils/colors.h"
#include "widgets/loading_widget.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used both for the fixed band widgets and for the grey fills in paintEvent. If the two uses drift
// apart, the grey no longer lines up with the bands.
constexpr int headerHeight = 46;
constexpr int footerHeight = 55;
constexpr qreal cornerRadius = 12;
const QColor navy{0x04, 0x12, 0x27};

} // namespace

CatalogueDialogFrame::CatalogueDialogFrame(const QString &title, const QString &confirmText, int height,
                                           QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(frameWidth, height);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(30, 0, 30, 0);
    TextMontserrat::Style titleStyle;
    titleStyle.size = 16;
    titleStyle.weight = 500;
    titleStyle.color = AppColors::richBlack;
    m_title = new TextMontserrat(title, titleStyle, header);
    headerRow->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addWidget(header);

    // The body has no widget of its own. Stretch 1 gives it all the height left between the two
    // bands, and subclasses add to it through body().
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(30, 16, 30, 8);
    m_body->setSpacing(0);
    column->addLayout(m_body, 1);

    auto *footer = new QWidget(this);
    footer->setFixedHeight(footerHeight);
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(30, 0, 30, 0);
    buttons->setSpacing(20);
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral(
        "QPushButton { color: #757575; font-size: 12px; border: none; padding: 6px 8px; background: transparent; }"));
    buttons->addWidget(cancel);
    auto *confirm = new QPushButton(confirmText, footer);
    confirm->setFixedSize(118, 37);
    confirm->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(confirm);
    column->addWidget(footer);
    // Both members must be set before styleConfirm, which styles m_confirm.
    m_cancel = cancel;
    m_confirm = confirm;
    styleConfirm();

    // Made last, so it stacks above the bands and the body. It passes mouse events through, so
    // Cancel still works while busy.
    m_loading = new LoadingWidget(this);
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loading->hide();

    connect(cancel, &QPushButton::clicked, this, &CatalogueDialogFrame::closeDialog);
    connect(confirm, &QPushButton::clicked, this, &CatalogueDialogFrame::confirmed);
}

QColor CatalogueDialogFrame::confirmColor() const
{
    // Until useNavyWhenNarrow is called m_narrow is null, and the button stays black.
    return m_narrow && m_narrow->isNarrow() ? navy : QColor(Qt::black);
}

void CatalogueDialogFrame::useNavyWhenNarrow()
{
    // A repeated call returns here rather than making a second watcher and a second connection.
    if (m_narrow)
        return;
    m_narrow = new ResponsiveWatcher(this);
    connect(m_narrow, &ResponsiveWatcher::narrowChanged, this, &CatalogueDialogFrame::styleConfirm);
    styleConfirm();
}

void CatalogueDialogFrame::styleConfirm()
{
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-size: 12px; border: none;"
                                            " border-radius: 4px; }")
                                 .arg(confirmColor().name()));
}

void CatalogueDialogFrame::setBusy(bool busy)
{
    m_busy = busy;
    m_loading->setVisible(busy);
    // Raising puts the overlay above any widget a subclass added after the constructor.
    if (busy)
        m_loading->raise();
}

void CatalogueDialogFrame::closeDialog()
{
    if (Route *route = Route::of(this))
        route->leave();
}

void CatalogueDialogFrame::closeSoon()
{
    // The timer uses this as its context, so it does not fire once the frame is destroyed.
    QTimer::singleShot(closeDelayMs, this, &CatalogueDialogFrame::closeDialog);
}

void CatalogueDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Clipping makes the square band fills below follow the rounded corners.
    p.setClipPath(shape);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), headerHeight), AppColors::brightGray);
    p.fillRect(QRect(0, height() - footerHeight, width(), footerHeight), AppColors::brightGray);
}

void CatalogueDialogFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the overlay covering the whole frame at every size.
    m_loading->setGeometry(rect());
}

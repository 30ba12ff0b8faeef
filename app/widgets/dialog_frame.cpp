/*
 * Builds the shared dialog shell. A scroll area holds a fixed-size content widget that paints
 * white with grey title and footer bands; the content holds a title row, a body layout for the
 * caller's controls, and a footer with Cancel and the action button. The content's size switches
 * between the wide and narrow sizes as ResponsiveWatcher reports the window width, and the action
 * colour can switch along with it. A loading overlay covers the frame while it is busy, and
 * DialogRoute registers Cancel and the action as its cancel and primary controls.
 */
#include "widgets/dialog_frame.h"

#include "framework/dialog_route.h"
#include "framework/responsive_watcher.h"
#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/focus_scroll.h"
#include "widgets/loading_widget.h"
#include "widgets/text_montserrat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor navy{0x04, 0x12, 0x27};

// The bands of the dialog under its rounded corners; its children stay
// transparent.
class FrameContent : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), DialogFrame::cornerRadius, DialogFrame::cornerRadius);
        // Clipping to the rounded shape keeps the square bands inside the corners.
        p.setClipPath(shape);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, 0, width(), DialogFrame::titleBarHeight), AppColors::brightGray);
        p.fillRect(QRect(0, height() - DialogFrame::footerHeight, width(), DialogFrame::footerHeight),
                   AppColors::brightGray);
    }
};

// A footer button: its look comes from its style sheet, the focus ring over
// it from here.
class FooterButton : public QPushButton {
public:
    FooterButton(const QString &text, qreal radius)
        : QPushButton(text)
        , m_radius(radius)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void setFill(const QColor &fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The ring is drawn on top of what the style sheet painted.
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        // m_fill is the colour the ring surrounds; it stays transparent unless setFill is called,
        // as it is for Cancel.
        FocusRing::paint(p, QRectF(rect()), m_radius, m_fill);
    }

private:
    qreal m_radius;
    QColor m_fill = Qt::transparent;
};

// A disabled button (its action runs) is navy at 60 %.
QString actionStyle(const QColor &fill)
{
    // %2 keeps the alpha through HexArgb; a plain name() would drop the 60 % opacity.
    return QStringLiteral("QPushButton { background: %1; color: white; font-size: 12px; border: none; "
                          "border-radius: 4px; } QPushButton:disabled { background: %2; }")
        .arg(fill.name(), withOpacity(navy, 0.6).name(QColor::HexArgb));
}

QString cancelStyle(const QColor &colour)
{
    return QStringLiteral(
               "QPushButton { font-size: 12px; border: none; padding: 6px 8px; background: transparent; color: %1; }")
        .arg(colour.name());
}

} // namespace

DialogFrame::DialogFrame(const QString &title, const QString &actionLabel, QWidget *parent)
    : QWidget(parent)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(m_scroll);
    // The content keeps its own fixed size, so when the window is smaller than it the area scrolls
    // instead of squeezing it.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_content = new FrameContent;
    m_scroll->setWidget(m_content);
    // The scroll area fills its widget's background, square corners and
    // all: the content paints its own rounded box.
    m_content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new TextMontserrat(title, TextMontserrat::Style{.size = 16, .color = AppColors::richBlack, .weight = 500,
                                                              .overflow = TextOverflow::Ellipsis, .lineLimit = 1});
    auto *titleBar = new QWidget;
    titleBar->setFixedHeight(titleBarHeight);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(30, 0, 30, 0);
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addWidget(titleBar);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(30, 16, 30, 12);
    m_body->setSpacing(0);
    // Stretch 1 gives the body all the height between the two fixed bands.
    column->addLayout(m_body, 1);

    auto *footer = new QWidget;
    footer->setFixedHeight(footerHeight);
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(30, 0, 30, 0);
    buttons->setSpacing(20);
    buttons->addStretch();
    m_cancel = new FooterButton(QStringLiteral("Cancel"), 4);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(cancelStyle(AppColors::richBlack));
    DialogRoute::setCancelControl(m_cancel);
    buttons->addWidget(m_cancel);
    m_action = new FooterButton(actionLabel, 4);
    m_action->setFixedSize(118, 37);
    DialogRoute::setPrimaryControl(m_action);
    buttons->addWidget(m_action);
    column->addWidget(footer);

    // The overlay is a child of the frame, not of the content, so it covers the whole frame and
    // resizeEvent can match it to rect().
    m_loading = new LoadingWidget(this);
    // Drawn over the content without taking its clicks: Cancel still closes.
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loading->hide();

    m_responsive = new ResponsiveWatcher(this);
    connect(m_responsive, &ResponsiveWatcher::narrowChanged, this, &DialogFrame::applyWindowWidth);
    // The starting width's size and colour are applied before the frame is first shown.
    applyWindowWidth();
}

void DialogFrame::setBoxSizes(QSize wide, QSize narrow)
{
    m_wide = wide;
    m_narrow = narrow;
    // New sizes take effect at once, for whichever width is current.
    applyWindowWidth();
}

QSize DialogFrame::boxSize() const
{
    return m_responsive->isNarrow() ? m_narrow : m_wide;
}

QString DialogFrame::title() const
{
    return m_title->text();
}

void DialogFrame::setCancelColour(const QColor &colour)
{
    m_cancel->setStyleSheet(cancelStyle(colour));
}

void DialogFrame::setNavyWhenNarrow(bool navyWhenNarrow)
{
    m_navyWhenNarrow = navyWhenNarrow;
    applyWindowWidth();
}

QColor DialogFrame::actionColor() const
{
    // The action is navy only when that has been asked for and the window is narrow; otherwise it
    // is black.
    return m_navyWhenNarrow && m_responsive->isNarrow() ? navy : AppColors::black;
}

void DialogFrame::applyWindowWidth()
{
    // After the content is resized, updateGeometry lets the layouts holding the frame re-read
    // sizeHint, which returns the same boxSize.
    m_content->setFixedSize(boxSize());
    m_action->setStyleSheet(actionStyle(actionColor()));
    // m_action is created as a FooterButton, so the cast holds; this keeps the ring's fill matched
    // to the new colour.
    static_cast<FooterButton *>(m_action)->setFill(actionColor());
    updateGeometry();
}

void DialogFrame::setBusy(bool busy)
{
    m_busy = busy;
    m_loading->setVisible(busy);
    // Raising keeps the overlay above the scroll area, which was created before it.
    if (busy)
        m_loading->raise();
}

QSize DialogFrame::sizeHint() const
{
    return boxSize();
}

void DialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void DialogFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the overlay covering the whole frame after every resize.
    m_loading->setGeometry(rect());
}

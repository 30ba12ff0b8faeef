/*
 * Shared building blocks of the record dialogs. They provide a transparent scrolling body,
 * text-field style sheets with a normal or flagged border, field labels, the painted white box
 * with a grey top band, a round close button, and a dimming layer with a loading indicator. The
 * painted shapes use the frame's corner radius, so they fit inside RecordDialogFrame.
 */
#include "widgets/records/record_dialog_parts.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/focus_scroll.h"
#include "widgets/loading_widget.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_dialog_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace RecordDialogParts {

QScrollArea *scrollingBody(QWidget *dialog)
{
    auto *scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    FocusScroll::holdControls(scroll);
    // The content follows the viewport's width, and horizontal scrolling is off, so the column
    // only ever scrolls up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(RecordDialogStyle::scrollArea());
    // Neither the viewport nor the content fills its background, so the dialog's own painted box
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// With flagged true, both the resting and the focused border are red; otherwise grey at rest and
// dark when focused.
QString fieldStyle(const char *widget, bool flagged)
{
    return QStringLiteral("%1 { background: white; border: 1px solid %2; border-radius: 8px; padding: 0 12px;"
                          " font-size: 14px; color: #041227; } %1:focus { border: 2px solid %3; }")
        .arg(QLatin1String(widget), flagged ? QStringLiteral("#E53935") : QStringLiteral("#BDBDBD"),
             flagged ? QStringLiteral("#E53935") : QStringLiteral("#041227"));
}

TextMontserrat *fieldLabel(const QString &text, QWidget *parent)
{
    TextMontserrat::Style style;
    style.size = 14;
    style.weight = 500;
    style.color = QColor(0x04, 0x12, 0x27);
    return new TextMontserrat(text, style, parent);
}

void paintBandedBox(QWidget *dialog, int bandHeight)
{
    QPainter p(dialog);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(dialog->rect()), RecordDialogFrame::radius, RecordDialogFrame::radius);
    // The clip keeps the square fills inside the rounded corners; the band then covers the top
    // bandHeight pixels.
    p.setClipPath(shape);
    p.fillRect(dialog->rect(), Qt::white);
    p.fillRect(QRect(0, 0, dialog->width(), bandHeight), AppColors::brightGray);
}

CloseIcon::CloseIcon(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Close"));
}

void CloseIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A faint circle marks the hover state.
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawEllipse(QRectF(rect()));
    }
    const int icon = 20;
    // A 20 px icon centred in the 32 px button sits at (6, 6).
    p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                 tintedPixmap(QStringLiteral(":/home/icons/close.svg"), QColor(0x04, 0x12, 0x27), icon,
                              devicePixelRatioF()));
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), width() / 2.0, Qt::white);
}

BusyLayer::BusyLayer(int alpha, QWidget *parent)
    : QWidget(parent)
    , m_alpha(alpha)
{
    // Mouse events pass to the widgets underneath; the layer only dims and shows the loading
    // indicator.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new LoadingWidget(this));
}

void BusyLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, m_alpha));
    // Drawn with the frame's radius, so the dimming follows the rounded corners.
    p.drawRoundedRect(QRectF(rect()), RecordDialogFrame::radius, RecordDialogFrame::radius);
}

} // namespace RecordDialogParts

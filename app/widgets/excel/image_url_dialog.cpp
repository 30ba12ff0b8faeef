/*
 * Asks for an image address in a single-line field prefilled with the current one. Save leaves the
 * dialog's route with the trimmed text; Cancel leaves with no value. ask returns that string, or
 * nothing when the value is invalid. The field takes focus once the dialog is shown.
 */
#include "widgets/excel/image_url_dialog.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "widgets/decorative_icon.h"
#include "widgets/dialog_action_button.h"
#include "widgets/excel/excel_style.h"
#include "widgets/excel/picture_dialog_title.h"
#include "widgets/single_line_edit.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int urlDialogPadding = 24;

} // namespace

// The placeholder shows only while the field is empty.
const QString ImageUrlDialog::hint = QStringLiteral("https://example.com/image.jpg");

ImageUrlDialog::ImageUrlDialog(const QString &current, QWidget *parent)
    : QWidget(parent)
{
    // The dialog is the field's width plus 24 px of padding on each side.
    setFixedWidth(fieldWidth + 2 * urlDialogPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(urlDialogPadding, urlDialogPadding, urlDialogPadding, urlDialogPadding);
    column->setSpacing(0);
    column->addLayout(pictureDialogTitle("link", QStringLiteral("Image URL"), this));
    column->addSpacing(20);

    m_field = new SingleLineEdit(current, this);
    m_field->setPlaceholderText(hint);
    m_field->setFixedSize(fieldWidth, 48);
    // A grey link icon is placed at the field's leading edge.
    addDecorativeIcon(m_field, QIcon(tintedPixmap(ExcelStyle::icon("link"), ExcelStyle::hint, 20, devicePixelRatioF())),
                      QLineEdit::LeadingPosition);
    // Filled; the border shows only while it has the focus.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: #F5F5F5; border: 2px solid transparent;"
                                          " border-radius: 8px; padding: 0 6px; font-size: 14px; color: #041227; }"
                                          " QLineEdit:focus { border-color: #041227; }"));
    column->addWidget(m_field);
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_cancel = new DialogActionButton(QStringLiteral("Cancel"), {Qt::transparent, Qt::transparent, ExcelStyle::hint}, this);
    m_save = new DialogActionButton(QStringLiteral("Save"), {ExcelStyle::ink, Qt::transparent, Qt::white}, this);
    for (QAbstractButton *button : {m_cancel, m_save}) {
        button->setMinimumWidth(100);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    // The text is trimmed before leaving: "  a.png " becomes "a.png". A field holding only spaces
    // leaves with an empty string, which is still a valid QVariant, so ask returns an empty string
    // rather than nothing.
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave(QVariant::fromValue(m_field->text().trimmed()));
    });
    DialogRoute::setPrimaryControl(m_save);
}

QCoro::Task<std::optional<QString>> ImageUrlDialog::ask(QWidget *from, QString current)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return std::nullopt;
    auto *route = new DialogRoute(new ImageUrlDialog(current), DialogRoute::ScrimTap::Closes);
    const QVariant typed = co_await navigator->push(route);
    // Only an invalid value, as Cancel sends, becomes nothing.
    if (!typed.isValid())
        co_return std::nullopt;
    co_return typed.toString();
}

void ImageUrlDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

void ImageUrlDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focusing is deferred to a later pass of the event loop, after the show has finished. Because
    // the field is the call's context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

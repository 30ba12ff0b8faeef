/*
 * Builds a form field whose rounded box is painted by the outer widget around a row holding a
 * symbol, a borderless line edit and, for passwords, an eye toggle, with a message label beneath.
 * The outline colour and width depend on the message and on the edit's focus, so setMessage and
 * the focus events seen by eventFilter both call update(). The edit's text and Enter signals are
 * passed on as this widget's own, and focus given to the field goes to the edit.
 */
#include "view/init_screen/account_text_field.h"

#include "view/init_screen/account_style.h"
#include "view/init_screen/form_parts.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int fieldIconSize = 20;
constexpr int messageSize = 12;
} // namespace

AccountTextField::AccountTextField(const QString &hint, const QString &iconName, Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_box(new QWidget(this))
    , m_edit(new QLineEdit(m_box))
    , m_message(new TextMontserrat(QString(), {.size = messageSize, .color = AccountStyle::errorRed}, this))
{
    // m_box paints nothing itself; paintEvent draws its fill and outline over m_box's geometry.
    m_box->setFixedHeight(boxHeight);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(10);

    row->addWidget(FormParts::symbol(iconName, AccountStyle::hintGrey, fieldIconSize));

    m_edit->setFrame(false);
    m_edit->setPlaceholderText(hint);
    m_edit->setFont(TextMontserrat::montserrat(14, 500));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_edit->palette();
    // A transparent base and no frame let the rounded fill from paintEvent show through the edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AccountStyle::ink);
    palette.setColor(QPalette::PlaceholderText, AccountStyle::hintGrey);
    m_edit->setPalette(palette);
    // Focus in and out of the edit change the outline, and this filter repaints for them.
    m_edit->installEventFilter(this);
    // Stretch 1 gives the edit all the width the symbol and the eye leave over.
    row->addWidget(m_edit, 1);
    new EditorPressForwarder(m_box, m_edit);

    switch (kind) {
    case Kind::Name:
        break;
    case Kind::Email:
        m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        break;
    case Kind::Password:
        m_edit->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        // m_eye exists only for Password; other kinds leave it null, and setObscured dereferences
        // it, so setObscured is called only on this path and from the eye's click.
        m_eye = new QToolButton(m_box);
        m_eye->setAutoRaise(true);
        m_eye->setCursor(Qt::PointingHandCursor);
        // NoFocus keeps a click on the eye from pulling focus out of the edit, which would also
        // change the outline.
        m_eye->setFocusPolicy(Qt::NoFocus);
        m_eye->setIconSize(QSize(fieldIconSize, fieldIconSize));
        m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(m_eye, &QToolButton::clicked, this, [this] { setObscured(!isObscured()); });
        row->addWidget(m_eye);
        // Starts hidden, which also gives the eye its first icon.
        setObscured(true);
        break;
    }

    m_message->hide();
    // Without a message the row is empty and takes no room.
    auto *messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(12, 6, 0, 0);
    messageRow->addWidget(m_message);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_box);
    column->addLayout(messageRow);

    connect(m_edit, &QLineEdit::textChanged, this, &AccountTextField::textChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &AccountTextField::submitted);
    // Focus given to the field lands in the edit, which is what the outline follows.
    setFocusProxy(m_edit);
}

QString AccountTextField::text() const
{
    return m_edit->text();
}

void AccountTextField::setText(const QString &text)
{
    m_edit->setText(text);
}

void AccountTextField::setMessage(const QString &message)
{
    m_message->setText(message);
    // An empty message hides the label, so its row collapses, and update() repaints the outline
    // without the red.
    m_message->setVisible(!message.isEmpty());
    update();
}

QString AccountTextField::message() const
{
    return m_message->text();
}

bool AccountTextField::isObscured() const
{
    return m_edit->echoMode() == QLineEdit::Password;
}

QAbstractButton *AccountTextField::visibilityButton() const
{
    return m_eye;
}

QColor AccountTextField::outlineColor() const
{
    // The message wins over focus: a focused field with a message stays red.
    if (!message().isEmpty())
        return AccountStyle::errorRed;
    return m_edit->hasFocus() ? AccountStyle::brandBlue : AccountStyle::fieldOutline;
}

qreal AccountTextField::outlineWidth() const
{
    // Only focus decides the width, so a focused field with a message gets a 2 px red line.
    return m_edit->hasFocus() ? 2 : 1;
}

bool AccountTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void AccountTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = outlineWidth();
    // The pen is centred on the path, so the box is inset by half its width to keep the stroke
    // inside m_box's rectangle; e.g. width 2 moves each side in by 1.
    const QRectF box = QRectF(m_box->geometry()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, AccountStyle::fieldFill);
    painter.setPen(QPen(outlineColor(), width));
    painter.drawPath(shape);
}

void AccountTextField::setObscured(bool obscured)
{
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye while the characters are hidden, a struck-through one while they show.
    const QString icon = obscured ? QStringLiteral("eye") : QStringLiteral("eye_off");
    // The pixmap is tinted at a fixed device pixel ratio of 2.0.
    m_eye->setIcon(QIcon(tintedPixmap(AccountStyle::icon(icon), AccountStyle::hintGrey, fieldIconSize, 2.0)));
}

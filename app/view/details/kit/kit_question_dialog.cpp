/*
 * Lays out a centred column inside a shadowed white card: an icon tile, an optional title, the
 * formatted question, any notes and a row of buttons. Each button leaves the enclosing route with
 * its own result. Subclasses call the protected constructor, then addButton and addNote. The
 * margin around the card is room for its shadow, and a press and release both outside the card
 * close the route when its scrim taps close.
 */
#include "view/details/kit/kit_question_dialog.h"

#include "framework/dialog_route.h"
#include "widgets/card_shadow.h"
#include "widgets/icon_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int titleWeight = 700;
constexpr int nameWeight = 700;

// The question, centred and wrapped, in runs: the item's name may stand out
// in a bolder, darker run. Built run by run, so a name is only ever text.
class QuestionText : public QWidget {
public:
    QuestionText(const KitStyle::DeleteDialog &style, const KitQuestionDialog::Question &question, QWidget *parent)
        : QWidget(parent)
    {
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        // The line height is a percentage, so 1.5 becomes 150 %.
        block.setLineHeight(style.questionLineHeight * 100, QTextBlockFormat::ProportionalHeight);
        QTextCharFormat plain;
        plain.setFont(KitStyle::font(style.questionSize, 400));
        plain.setForeground(KitColors::slate500);
        QTextCharFormat name = plain;
        if (question.emphasiseName) {
            name.setFont(KitStyle::font(style.questionSize, nameWeight));
            name.setForeground(KitColors::slate900);
        }
        m_document.setDocumentMargin(0);
        QTextCursor cursor(&m_document);
        cursor.setBlockFormat(block);
        cursor.insertText(question.lead, plain);
        // The quotes go in the name's own run, so they take its bolder, darker look.
        const QString quote = question.emphasiseName ? QStringLiteral("\"") : QString();
        cursor.insertText(quote + question.itemName + quote, name);
        cursor.insertText(question.tail, plain);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Setting the width on the mutable document makes the wrapping, and so the height, follow
        // the width on offer.
        m_document.setTextWidth(width);
        return qCeil(m_document.size().height());
    }
    QSize sizeHint() const override { return QSize(300, heightForWidth(300)); }
    // A zero minimum lets the layout narrow the text and rely on heightForWidth for the height.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_document.setTextWidth(width());
        m_document.drawContents(&painter);
    }

private:
    mutable QTextDocument m_document;
};

} // namespace

// The plain question is kept apart from the formatted widget, so question() returns the words
// without their formatting.
KitQuestionDialog::KitQuestionDialog(const KitStyle &style, const QString &title, const Question &question,
                                     const Tile &tile, QWidget *parent)
    : QWidget(parent)
    , m_kit(style)
    , m_style(style.deleteDialog)
    , m_question(plainText(question))
{
    // Content sits inside both the shadow room and the card's padding; with the folders padding of
    // 32, each edge is the shadow reach + 32.
    const int inset = shadowMargin() + m_style.padding;
    auto *column = m_column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);

    IconTile::Look tileLook;
    tileLook.size = m_style.tileSide;
    tileLook.iconSize = m_style.iconSize;
    tileLook.radius = m_style.tileSide / 2.0;
    tileLook.fill = tile.fill;
    tileLook.iconColor = tile.iconColor;
    column->addWidget(new IconTile(tile.icon, tileLook, this), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    m_title->setFont(KitStyle::font(m_style.titleSize, titleWeight));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(KitColors::slate900.name()));
    // An empty title is hidden and never added to the column, so neither it nor its 12 px gap
    // takes room. title() still reads the label's empty text.
    if (title.isEmpty()) {
        m_title->hide();
    } else {
        column->addWidget(m_title);
        column->addSpacing(12);
    }

    m_questionText = new QuestionText(m_style, question, this);
    column->addWidget(m_questionText);
    column->addSpacing(28);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(m_style.buttonGap);
    column->addLayout(m_buttons);

    // The width is fixed at the card's width plus the shadow room on both sides; only the height
    // follows the content.
    setFixedWidth(m_style.width + 2 * shadowMargin());
}

DialogButton *KitQuestionDialog::addButton(const QString &label, DialogButton::Role role, const QVariant &result)
{
    auto *button = new DialogButton(m_kit, label, role, this);
    // Stretch 1 on each button splits the row into equal widths.
    m_buttons->addWidget(button, 1);
    // The result is captured by value. With no route above the dialog, a tap does nothing.
    connect(button, &QAbstractButton::clicked, this, [this, result] {
        if (Route *route = Route::of(this))
            route->leave(result);
    });
    return button;
}

void KitQuestionDialog::addNote(QWidget *note)
{
    note->setParent(this);
    // Each note goes right after the question and before its 28 px gap, so notes stay above the
    // buttons. The 12 px spacing and the note are inserted at the same spot each time, so a later
    // note lands above an earlier one.
    const int below = m_column->indexOf(m_questionText) + 1;
    m_column->insertSpacing(below, 12);
    m_column->insertWidget(below + 1, note);
}

QString KitQuestionDialog::plainText(const Question &question)
{
    // Matches the formatted text: lead + "Scans" + tail when the name is emphasised, and the name
    // without quotes otherwise.
    const QString quote = question.emphasiseName ? QStringLiteral("\"") : QString();
    return question.lead + quote + question.itemName + quote + question.tail;
}

QString KitQuestionDialog::question() const
{
    return m_question;
}

QString KitQuestionDialog::title() const
{
    return m_title->text();
}

int KitQuestionDialog::shadowMargin() const
{
    return CardShadow::reach(m_style.shadowBlur, m_style.shadowOffset);
}

QRect KitQuestionDialog::cardRect() const
{
    const int margin = shadowMargin();
    return rect().adjusted(margin, margin, -margin, -margin);
}

void KitQuestionDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardRect());
    CardShadow::paint(painter, card, m_style.radius, m_style.shadowBlur, m_style.shadowOpacity, m_style.shadowOffset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, m_style.radius, m_style.radius);
}

void KitQuestionDialog::mousePressEvent(QMouseEvent *event)
{
    // Only a left press outside the card is remembered. The event is accepted so it goes no
    // further to the parent.
    m_pressedBeside = event->button() == Qt::LeftButton && !cardRect().contains(event->position().toPoint());
    event->accept();
}

void KitQuestionDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Both the press and the release must lie outside the card, so a drag that starts on the card
    // never closes it. The flag is cleared on every release.
    const bool beside = m_pressedBeside && !cardRect().contains(event->position().toPoint());
    m_pressedBeside = false;
    event->accept();
    auto *route = qobject_cast<DialogRoute *>(Route::of(this));
    // The route is left, with no result, only when it is a DialogRoute whose scrim taps close it.
    if (beside && route && route->scrimTap() == DialogRoute::ScrimTap::Closes)
        route->leave();
}

/*
 * Builds the bordered input around one Qt editor: a QLineEdit when the options ask for one line or
 * hide the characters, otherwise a QPlainTextEdit that grows line by line. The widget filters the
 * editor's events to learn its focus, which drives the emphasis animation, and each animation
 * change repaints the outline. Edits pass through onEdited, which swaps the font weight, refits
 * the height and then notifies the caller. Height and margins are recomputed from the outline's
 * resting rectangle, so the editor stays inside the drawn box. Exactly one of m_line and m_multi
 * is set, and every accessor branches on which.
 */
#include "widgets/custom_textfield.h"

#include "framework/dialog_route.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/emphasis_animation.h"
#include "widgets/outlined_box.h"
#include "widgets/text_montserrat.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {
// Space between the box's left edge and the text; it is also the right gap when there is no
// trailing widget.
constexpr int sideGap = 16;
// The gaps on either side of a trailing widget: before it, from the text; after it, to the box's
// right edge.
constexpr int trailingGapBefore = 8;
constexpr int trailingGapAfter = 12;
// Space above and below the text, used only by the multi-line editor; a single-line field gets
// none.
constexpr int multilinePadding = 16;

// Maps the keyboard type to input method hints; no type, or Text, gives no hints.
Qt::InputMethodHints hintsFor(std::optional<CustomTextfield::KeyboardType> type)
{
    if (!type)
        return Qt::ImhNone;
    switch (*type) {
    case CustomTextfield::KeyboardType::Number:
        return Qt::ImhFormattedNumbersOnly;
    case CustomTextfield::KeyboardType::Phone:
        return Qt::ImhDialableCharactersOnly;
    case CustomTextfield::KeyboardType::Email:
        return Qt::ImhEmailCharactersOnly;
    case CustomTextfield::KeyboardType::Text:
        break;
    }
    return Qt::ImhNone;
}

// The editor's background is made transparent so the outline painted by this widget shows through;
// text colour, hint colour and keyboard hints come from the options.
void styleEditor(QWidget *editor, const CustomTextfield::Options &options)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, options.textColor);
    palette.setColor(QPalette::PlaceholderText, options.hintColor);
    editor->setPalette(palette);
    editor->setInputMethodHints(hintsFor(options.keyboardType));
}

// The hint is drawn lighter than the typed text.
QFont fontFor(const QString &text)
{
    return TextMontserrat::montserrat(16, text.isEmpty() ? 400 : 500);
}
} // namespace

// Order matters here: the editor must exist before EditorPressForwarder and updateMargins use
// editor() and m_row, and fitHeight runs last so that the first height already counts the
// multi-line editor's content.
CustomTextfield::CustomTextfield(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_emphasis(new EmphasisAnimation(options.borderColor, this))
    , m_row(new QHBoxLayout(this))
{
    // qOverload picks the update() that takes no arguments.
    connect(m_emphasis, &EmphasisAnimation::changed, this, qOverload<>(&QWidget::update));
    m_row->setSpacing(0);
    // Stretch 1 gives the editor all the width that the trailing widget leaves.
    m_row->addWidget(isMultiline() ? buildTextEdit() : buildLineEdit(), 1);
    if (options.trailing) {
        m_row->addSpacing(trailingGapBefore);
        m_row->addWidget(options.trailing, 0, Qt::AlignVCenter);
    }
    // The height is fixed and set by fitHeight, not by the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new EditorPressForwarder(this, editor());
    updateMargins();
    fitHeight();
}

QString CustomTextfield::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void CustomTextfield::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

bool CustomTextfield::isFocused() const
{
    return m_focused;
}

bool CustomTextfield::isMultiline() const
{
    return !m_options.obscured && m_options.lineLimit > 1;
}

qreal CustomTextfield::scale() const
{
    return m_emphasis->scale();
}

qreal CustomTextfield::currentBorderWidth() const
{
    return m_emphasis->borderWidth();
}

QColor CustomTextfield::currentBorderColor() const
{
    return m_emphasis->borderColor();
}

int CustomTextfield::innerVerticalPadding() const
{
    return isMultiline() ? multilinePadding : 0;
}

QWidget *CustomTextfield::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

// Only the editor is watched. Its focus changes drive the emphasis, and in the multi-line editor
// Return and Enter drop the focus and are consumed, so no newline is inserted.
bool CustomTextfield::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            onFocusChange(true);
            break;
        case QEvent::FocusOut:
            onFocusChange(false);
            break;
        case QEvent::KeyPress: {
            // Return is the done action: it ends editing and nothing else.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (m_multi && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                m_multi->clearFocus();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomTextfield::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The outline's border and scale come from the animation's current state.
    OutlinedBox::paint(painter, QRectF(rect()), *m_emphasis);
}

void CustomTextfield::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The margins depend on the widget's size through the resting rectangle, so they are
    // recomputed on every resize.
    updateMargins();
}

QWidget *CustomTextfield::buildLineEdit()
{
    m_line = new QLineEdit(this);
    m_line->setFrame(false);
    m_line->setPlaceholderText(m_options.hint);
    m_line->setFont(fontFor(QString()));
    if (m_options.obscured)
        m_line->setEchoMode(QLineEdit::Password);
    styleEditor(m_line, m_options);
    // The filter lets eventFilter see this editor's focus changes.
    m_line->installEventFilter(this);
    connect(m_line, &QLineEdit::textChanged, this, &CustomTextfield::onEdited);
    // Return is the done action, in a dialog too.
    DialogRoute::keepEnterInField(m_line);
    // Losing the focus ends the emphasis through the FocusOut that the filter sees.
    connect(m_line, &QLineEdit::returnPressed, m_line, [this] { m_line->clearFocus(); });
    return m_line;
}

QWidget *CustomTextfield::buildTextEdit()
{
    m_multi = new QPlainTextEdit(this);
    m_multi->setFrameShape(QFrame::NoFrame);
    m_multi->setPlaceholderText(m_options.hint);
    m_multi->setFont(fontFor(QString()));
    // With a zero margin, the block heights alone measure the text in boxHeight.
    m_multi->document()->setDocumentMargin(0);
    // Tab moves to the next control instead of inserting a tab character.
    m_multi->setTabChangesFocus(true);
    m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_multi->viewport()->setAutoFillBackground(false);
    styleEditor(m_multi, m_options);
    m_multi->installEventFilter(this);
    connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { onEdited(m_multi->toPlainText()); });
    // A change in the laid-out height, such as rewrapping after a width change, refits the box
    // even when the text itself is unchanged.
    connect(m_multi->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CustomTextfield::fitHeight);
    return m_multi;
}

void CustomTextfield::onFocusChange(bool focused)
{
    // A repeated event for the same focus state does nothing, so the animation is not set again.
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_emphasis->setActive(focused);
    update();
}

void CustomTextfield::onEdited(const QString &text)
{
    // The weight follows emptiness: the first typed character switches from the hint's 400 to 500,
    // and clearing the text goes back. setFont is skipped when the font would not change.
    const QFont font = fontFor(text);
    if (editor()->font() != font)
        editor()->setFont(font);
    // The refit runs before the signal, so listeners already see the new height.
    fitHeight();
    emit textChanged(text);
    if (m_options.onChanged)
        m_options.onChanged(text);
}

void CustomTextfield::fitHeight()
{
    // OutlinedBox derives the widget's height from the box height; the multi-line editor gets the
    // box height less its padding above and below.
    setFixedHeight(OutlinedBox::widgetHeightFor(boxHeight()));
    if (m_multi)
        m_multi->setFixedHeight(boxHeight() - 2 * multilinePadding);
}

void CustomTextfield::updateMargins()
{
    // Rounding the resting rectangle's offsets up keeps the text inside the drawn box.
    const QRectF box = OutlinedBox::restingRect(QRectF(rect()));
    const int marginX = int(std::ceil(box.left()));
    const int marginY = int(std::ceil(box.top()));
    const int right = m_options.trailing ? trailingGapAfter : sideGap;
    const int vertical = innerVerticalPadding();
    m_row->setContentsMargins(marginX + sideGap, marginY + vertical, marginX + right, marginY + vertical);
}

int CustomTextfield::boxHeight() const
{
    // A single-line field uses the configured height, rounded to whole pixels.
    if (!m_multi)
        return qRound(m_options.height);
    // Grows with the content, wrapped lines included, up to the line limit.
    const QTextDocument *document = m_multi->document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal contentHeight = 0;
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        contentHeight += layout->blockBoundingRect(block).height();
        // A block that has not been laid out yet, or reports zero lines, counts as one line.
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    // The average line height is the blocks' total height divided by their line count; with no
    // measured content it falls back to the font's line spacing. Example: blocks of 22 and 44 px
    // holding 1 and 2 lines give 66 / 3 = 22 px.
    const qreal lineHeight = lines > 0 && contentHeight > 0 ? contentHeight / lines
                                                            : QFontMetricsF(m_multi->font()).lineSpacing();
    // At least one line shows even when the field is empty, and at most lineLimit; anything beyond
    // that scrolls. Example: lineLimit 4 with 6 lines of 22 px gives ceil(4 × 22) + 2 + 32 = 122.
    const int shown = qBound(1, lines, m_options.lineLimit);
    // The editor scrolls unless it has a little room beyond its last line.
    constexpr int slack = 2;
    return int(std::ceil(shown * lineHeight)) + slack + 2 * multilinePadding;
}

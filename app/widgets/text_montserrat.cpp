/*
 * A QWidget that draws text in Montserrat with its own wrapping, line limit, eliding and line
 * height. layoutFor does all line breaking for a given width. It runs again on each size query and
 * each paint, so the size hints, height-for-width and painting agree on the same lines. Changing
 * the text or style reapplies the font as needed and asks for new geometry; changing only the
 * colour needs just a repaint.
 */
#include "widgets/text_montserrat.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr qreal defaultSize = 14;
constexpr int defaultWeight = 400;
} // namespace

// The result of one layout pass. truncated is set when the line limit drops lines or when an
// over-wide line is elided.
struct TextMontserrat::Layout {
    // Each shown line: its text and natural width.
    QList<QPair<QString, qreal>> lines;
    bool truncated = false;
};

TextMontserrat::TextMontserrat(const QString &text, const Style &style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
{
    applyFont();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets layouts give the widget the height its wrapped lines need at the width
    // they grant.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString TextMontserrat::text() const
{
    return m_text;
}

void TextMontserrat::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // New text can change the line count, so the layout must ask again for a size.
    updateGeometry();
    update();
}

const TextMontserrat::Style &TextMontserrat::style() const
{
    return m_style;
}

void TextMontserrat::setStyle(const Style &style)
{
    m_style = style;
    applyFont();
    updateGeometry();
    update();
}

QColor TextMontserrat::color() const
{
    // Without a set colour, the text follows the palette's window text colour.
    return m_style.color.value_or(palette().color(QPalette::WindowText));
}

void TextMontserrat::setColor(const QColor &color)
{
    m_style.color = color;
    update();
}

int TextMontserrat::lineCountForWidth(int width) const
{
    return int(layoutFor(width).lines.size());
}

bool TextMontserrat::isTruncated() const
{
    return layoutFor(width()).truncated;
}

QFont TextMontserrat::montserrat(qreal pixelSize, int weight)
{
    QFont f(QStringLiteral("Montserrat"));
    // The pixel size is rounded and never drops below 1, e.g. 13.6 becomes 14; the weight is
    // clamped to 100 to 900.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(QFont::Weight(qBound(100, weight, 900)));
    return f;
}

QSize TextMontserrat::sizeHint() const
{
    qreal widest = 0;
    // Laid out at the largest widget width, lines break only at explicit newlines, so the hint is
    // the widest line within the line limit.
    for (const auto &line : layoutFor(QWIDGETSIZE_MAX).lines)
        widest = qMax(widest, line.second);
    const int width = int(std::ceil(widest));
    return QSize(width, heightForWidth(width));
}

QSize TextMontserrat::minimumSizeHint() const
{
    // At least one line box high and any width, since the text may wrap or be elided.
    return QSize(0, int(std::ceil(lineBoxHeight())));
}

bool TextMontserrat::hasHeightForWidth() const
{
    return true;
}

int TextMontserrat::heightForWidth(int width) const
{
    // An empty text still reserves one line box.
    const qsizetype lines = qMax<qsizetype>(1, layoutFor(width).lines.size());
    return int(std::ceil(lines * lineBoxHeight()));
}

void TextMontserrat::paintEvent(QPaintEvent *)
{
    const Layout layout = layoutFor(width());
    const qreal box = lineBoxHeight();
    const QFontMetricsF metrics(font());
    const Qt::Alignment alignment = m_style.alignment.value_or(Qt::AlignLeft | Qt::AlignVCenter);

    // By default the block of lines is centred vertically: two 20 px lines in a 50 px widget start
    // 5 px down.
    const qreal blockHeight = layout.lines.size() * box;
    qreal top = 0;
    if (alignment & Qt::AlignVCenter)
        top = (height() - blockHeight) / 2;
    else if (alignment & Qt::AlignBottom)
        top = height() - blockHeight;

    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color());
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const auto &[text, lineWidth] = layout.lines.at(i);
        qreal x = 0;
        if (alignment & Qt::AlignHCenter)
            x = (width() - lineWidth) / 2;
        else if (alignment & Qt::AlignRight)
            x = width() - lineWidth;
        // Each line's glyphs are centred in its box: with a 21 px box and a 17 px font height, the
        // baseline lies 2 px plus the ascent below the box top.
        const qreal baseline = top + i * box + (box - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), text);
    }
}

TextMontserrat::Layout TextMontserrat::layoutFor(int width) const
{
    Layout result;
    QString text = m_text;
    // Newlines become Unicode line separators, at which QTextLayout forces a break within the one
    // paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout textLayout(text, font());
    QTextOption option;
    option.setWrapMode(m_style.wrap == TextWrap::Anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                           : QTextOption::WordWrap);
    textLayout.setTextOption(option);

    const int limit = m_style.lineLimit.value_or(0);
    // A width of 0 or less is laid out as 1.
    const qreal available = qMax(1, width);
    int lastStart = 0;
    bool cutByLimit = false;
    textLayout.beginLayout();
    for (;;) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(available);
        // The line past the limit is created before it is dropped, so its presence marks the text
        // as cut. A text that fills exactly the limit is not truncated.
        if (limit > 0 && result.lines.size() == limit) {
            result.truncated = true;
            cutByLimit = true;
            break;
        }
        // The start of the last kept line, used below to elide the rest of the text from there.
        lastStart = line.textStart();
        QString shown = text.mid(line.textStart(), line.textLength());
        // Leading spaces are part of the text; the break's spaces are not.
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        result.lines.append({shown, line.naturalTextWidth()});
    }
    textLayout.endLayout();

    if (m_style.overflow == Overflow::Ellipsis) {
        // A word wider than its line is cut with an ellipsis, never broken.
        const QFontMetricsF metrics(font());
        for (auto &line : result.lines) {
            // Only lines whose natural width exceeds the available width are elided; with word
            // wrapping, these are single long words.
            if (line.second <= available)
                continue;
            const QString elided = metrics.elidedText(line.first, Qt::ElideRight, available);
            line = {elided, metrics.horizontalAdvance(elided)};
            result.truncated = true;
        }
    }
    // Example: with a limit of 2, the second line becomes the whole text from its start, newlines
    // turned to spaces, elided to the width.
    if (cutByLimit && m_style.overflow == Overflow::Ellipsis && !result.lines.isEmpty()) {
        // The last shown line takes the rest of the text, cut with an ellipsis.
        const QFontMetricsF metrics(font());
        QString rest = text.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, available);
        result.lines.last() = {elided, metrics.horizontalAdvance(elided)};
    }
    return result;
}

void TextMontserrat::applyFont()
{
    setFont(montserrat(m_style.size.value_or(defaultSize), m_style.weight.value_or(defaultWeight)));
}

qreal TextMontserrat::lineBoxHeight() const
{
    const QFontMetricsF metrics(font());
    if (m_style.lineHeight)
        return *m_style.lineHeight * font().pixelSize();
    return metrics.height();
}

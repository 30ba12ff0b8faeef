/*
 * Draws text cut to a set number of lines, each line as elidedLines gives it for the current
 * width, and tells layouts how much room that takes. With a limit over one line it reports height
 * for width, one line spacing per line.
 */
#include "widgets/elided_label.h"

#include "widgets/elided_lines.h"

#include <QFontMetrics>
#include <QPainter>

ElidedLabel::ElidedLabel(int lineLimit, int pixelSize, int weight, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_lineLimit(qMax(1, lineLimit))
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    setFont(f);
    // Ignored horizontally, so long text never widens the layout; elision takes up what does not
    // fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::text() const
{
    return m_text;
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QStringList ElidedLabel::shownLines() const
{
    return linesFor(width());
}

QStringList ElidedLabel::linesFor(int width) const
{
    return elidedLines(m_text, font(), width, m_lineLimit);
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The whole text on a single line.
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).height());
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_lineLimit > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    // Empty text still takes one line's height.
    const int lines = qMax<qsizetype>(1, linesFor(width).size());
    return lines * QFontMetrics(font()).lineSpacing();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // The first baseline sits one ascent down, each next one a line spacing lower.
    int y = metrics.ascent();
    for (const QString &line : linesFor(width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

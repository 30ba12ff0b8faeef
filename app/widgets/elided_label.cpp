#include "widgets/elided_label.h"

#include <QPainter>
#include <QTextLayout>

ElidedLabel::ElidedLabel(int lineLimit, int pixelSize, int weight, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_lineLimit(qMax(1, lineLimit))
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    setFont(f);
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
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == m_lineLimit - 1) {
            // The last allowed line takes the rest of the text, cut to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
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
    const int lines = qMax<qsizetype>(1, linesFor(width).size());
    return lines * QFontMetrics(font()).lineSpacing();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int y = metrics.ascent();
    for (const QString &line : linesFor(width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

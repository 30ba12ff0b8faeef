/*
 * Breaks the text with a QTextLayout, one QTextLine per pass. When the line limit is reached, all
 * remaining text is folded into a last line cut with an ellipsis by QFontMetricsF.
 */
#include "widgets/elided_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

QStringList elidedLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines < 1 || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // This is the last allowed line, so the rest of the text from its start is collapsed to
        // single spaces and elided to the width. With maxLines 1, the whole text becomes one
        // elided line.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

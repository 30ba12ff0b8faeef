/*
 * A header label whose text is stored upper-cased and painted elided to its contents width.
 * shownText() and wholeWidth() let a table decide whether the title is cut and how wide its column
 * should be.
 */
#include "view/details/kit/table_header_text.h"

#include <QPainter>

TableHeaderText::TableHeaderText(const KitStyle &style, const QString &text, QWidget *parent)
    : QLabel(parent)
{
    QFont font = KitStyle::font(style.headerText.size, 600);
    // Adds 0.5 px of letter spacing, which widens the text the metrics measure.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, KitColors::slate500);
    setPalette(palette);
    setTextFormat(Qt::PlainText);
    // Upper-cased once here, so text() and every measure use the upper-cased form.
    setText(text.toUpper());
}

QString TableHeaderText::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

int TableHeaderText::wholeWidth() const
{
    // The whole text advance plus the label's margins, which is width() minus the contents width.
    return fontMetrics().horizontalAdvance(text()) + width() - contentsRect().width();
}

void TableHeaderText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Replaces QLabel's painting so the text is elided as shownText() reports.
    painter.drawText(contentsRect(), int(alignment()), shownText());
}

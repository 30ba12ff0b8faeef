#include "view/details/kit/table_header_text.h"

#include <QPainter>

TableHeaderText::TableHeaderText(const KitStyle &style, const QString &text, QWidget *parent)
    : QLabel(parent)
{
    QFont font = KitStyle::font(style.headerText.size, 600);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, KitColors::slate500);
    setPalette(palette);
    setTextFormat(Qt::PlainText);
    setText(text.toUpper());
}

void TableHeaderText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect box = contentsRect();
    painter.drawText(box, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
}

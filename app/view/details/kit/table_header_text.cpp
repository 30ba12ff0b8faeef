#include "view/details/kit/table_header_text.h"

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

/*
 * Creates plain-text labels from the label's own font with a set pixel size, weight and colour.
 * The colour goes through the palette's WindowText role.
 */
#include "widgets/plain_label.h"

#include <QLabel>

QLabel *makePlainLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    setPlainLabelColor(label, color);
    return label;
}

void setPlainLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

/*
 * Makes plain-text labels at a given pixel size, weight and colour. The colour goes into the
 * palette's WindowText role, so setTaskLabelColor can recolour any existing label the same way.
 */
#include "view/tasks/task_label.h"

#include <QLabel>

QLabel *makeTaskLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    setTaskLabelColor(label, color);
    return label;
}

void setTaskLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A label of plain text (never read as markup) at a pixel size and weight
// (QFont::Weight) in one colour, on one line unless told to wrap.
QLabel *makePlainLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent);
void setPlainLabelColor(QLabel *label, const QColor &color);

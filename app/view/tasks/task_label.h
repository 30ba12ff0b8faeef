#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A one-line plain-text label of the tasks panel.
QLabel *makeTaskLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent);
void setTaskLabelColor(QLabel *label, const QColor &color);

#pragma once

#include <QRectF>

class QPainter;

// The check box of the local pages' rows and headers: an outlined rounded
// square, filled in the accent colour with a white tick when checked.
void paintLocalCheckBox(QPainter &painter, const QRectF &box, bool checked);

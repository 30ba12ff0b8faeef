#pragma once

#include <QString>

class QLayout;
class QWidget;

// The title row of the picture dialogs: the icon on a lightly tinted tile
// with round corners, then the title.
QLayout *pictureDialogTitle(const char *icon, const QString &title, QWidget *parent);

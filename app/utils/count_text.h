#pragma once

#include <QString>

// A count with its noun, singular for one: "1 file", "2 files".
QString countText(qsizetype count, const QString &one, const QString &many);

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// `text` broken at word boundaries (or anywhere in a long word) into lines
// no wider than `width`, at most `maxLines` of them; when text is left over
// the last line ends in an ellipsis. The text is never read as markup.
QStringList elidedLines(const QString &text, const QFont &font, qreal width, int maxLines);

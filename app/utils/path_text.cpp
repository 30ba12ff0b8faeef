#include "utils/path_text.h"

namespace pathText {

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString lastSegment(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isStrictlyBelow(const QString &inner, const QString &outer)
{
    const QString base = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.startsWith(base) && inner.size() > base.size();
}

} // namespace pathText

/*
 * Helpers for names and paths from outside: escaping control characters for display, taking the
 * last segment, and testing containment either by string prefix or after resolving links on disk.
 */
#include "utils/path_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pathText {

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString shown(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        // Ordinary characters pass through unchanged; the rest become escapes, common control
        // characters by name and others as hex, e.g. U+001B gives "\x1b".
        if (category != QChar::Other_Control && category != QChar::Separator_Line
            && category != QChar::Separator_Paragraph) {
            result.append(c);
        } else if (c == QLatin1Char('\n')) {
            result.append(QLatin1String("\\n"));
        } else if (c == QLatin1Char('\t')) {
            result.append(QLatin1String("\\t"));
        } else if (c == QLatin1Char('\r')) {
            result.append(QLatin1String("\\r"));
        } else if (c.unicode() < 0x100) {
            result.append(QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0')));
        } else {
            result.append(QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')));
        }
    }
    return result;
}

QString lastSegment(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isStrictlyBelow(const QString &inner, const QString &outer)
{
    // The added slash keeps "/data2" from counting as below "/data", and the size check excludes
    // the base itself.
    const QString base = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.startsWith(base) && inner.size() > base.size();
}

QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    // Trailing components that do not exist are peeled off and kept until an existing ancestor is
    // reached that can be canonicalised.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        // A link is there even when what it points to is not.
        if (info.isSymLink())
            return QString();
        // At the root a path is its own parent, so the loop stops there.
        if (info.path() == existing)
            break;
        missing.prepend(info.fileName());
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    missing.prepend(canonical);
    return QDir::cleanPath(missing.join(QLatin1Char('/')));
}

bool resolvesBelow(const QString &path, const QString &root, RootItself rootItself)
{
    const QString resolvedRoot = resolvedPath(root);
    const QString resolved = resolvedPath(path);
    if (resolvedRoot.isEmpty() || resolved.isEmpty())
        return false;
    return (rootItself == RootItself::included && resolved == resolvedRoot) || isStrictlyBelow(resolved, resolvedRoot);
}

} // namespace pathText

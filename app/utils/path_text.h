#pragma once

#include <QString>
#include <QStringView>

// Checks shared by every place that takes a name or a path from outside.
namespace pathText {

bool hasControlCharacter(QStringView text);

// A name or path from outside as a message shows it: on one line, each
// control character, line or paragraph separator written as an escape
// ("\n", "\t", "\r", otherwise "\x1b" or "\u2028").
QString shown(QStringView text);

// What follows the last "/" of a storage path (the whole path without one).
QString lastSegment(const QString &path);

// `inner` lies strictly below `outer`; both clean and absolute.
bool isStrictlyBelow(const QString &inner, const QString &outer);

// The absolute `path` without "." and "..", its existing part with every
// link followed, the rest as written. Empty when a link on the way leads
// nowhere or in a circle: where the path ends up cannot be told.
QString resolvedPath(const QString &path);

// Whether a path that resolves to the root itself counts as below it.
enum class RootItself { excluded, included };

// `path` lies below `root`, both absolute, once both are resolved
// (resolvedPath): a link on the way cannot lead out unnoticed. A path or
// root that cannot be resolved lies below nothing.
bool resolvesBelow(const QString &path, const QString &root, RootItself rootItself);

} // namespace pathText

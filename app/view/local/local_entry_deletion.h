#pragma once

#include <QStringList>

// Deletes each path in order, a folder with everything in it. A link is
// deleted as itself, never what it points to. Goes on past what cannot be
// deleted and returns those paths. Blocks: run it on a worker.
QStringList deleteLocalEntries(const QStringList &paths);

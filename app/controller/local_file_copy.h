#pragma once

#include <QString>

// Puts one local file in place whole or not at all: the bytes go to a
// temporary file beside the destination, which is renamed over it only when
// complete, so an interrupted copy never leaves a truncated file. Blocking;
// run it on a worker.
class LocalFileCopy {
public:
    // Copies `source` to `destination`, replacing a file there; the
    // destination's folder must exist. Nothing to do when both name the
    // same file. Throws AppException.
    static void copy(const QString &source, const QString &destination);
    // Moves `source` to `destination`, replacing a file there: one rename,
    // or a copy and the source's removal across file systems.
    static void moveInto(const QString &source, const QString &destination);
};

#pragma once

#include <QtGlobal>

// How far one copy has come. A file copy counts bytes; a folder copy counts
// files in `progress` and leaves the byte counts at 0.
struct TaskProgress {
    qint64 totalBytes = 0;
    qint64 transferredBytes = 0;
    double progress = 0;
};

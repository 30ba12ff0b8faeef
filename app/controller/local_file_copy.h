#pragma once

#include "utils/app_exception.h"
#include "utils/failure_text.h"

#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>

// The one copier of a local file: whole or not at all. The bytes go, in
// chunks of at most Watch::chunkSize, to a temporary file in the
// destination's folder, which takes the destination's name only when every
// byte is written: linked to a new name, or renamed over the file it
// replaces once the bytes are on the disk. A failed or stopped copy leaves
// an existing destination as it was and no temporary file.
// A replaced file's permissions stay. The kernel copies the chunks in place
// (copy_file_range) where the file systems allow it, otherwise they pass
// through a buffer. Blocking; run it on a worker.
class LocalFileCopy {
public:
    // Large enough that the calls and the progress per chunk cost nothing
    // next to the bytes, small enough that a stop is seen within a moment.
    static constexpr qint64 chunkSize = 8 * 1024 * 1024;
    // The most a chunk read into memory holds, when the kernel cannot copy.
    static constexpr qint64 bufferSize = 1024 * 1024;

    // Runs before every read of the source (the last one finds its end, so
    // an empty file sees one call at offset 0); a non-empty text fails that
    // read with it. Tests hold copies open and inject read failures here.
    using BeforeRead = std::function<QString(const QString &source, qint64 offset)>;
    // Receives the bytes written so far, after each chunk.
    using Progress = std::function<void(qint64 written)>;
    // What becomes of a file that holds the destination's name, also one
    // made there while the copy runs.
    enum class Existing {
        replace, // it gives way, keeping its permissions, once the new bytes are on the disk
        keep,    // it stays as it is, and the call throws NameTaken
    };
    // The destination's name was taken and Existing::keep kept it.
    class NameTaken : public AppException {
    public:
        using AppException::AppException;
    };
    // Any other failure. The message names the files; the reason says why
    // in plain words, to follow a file's name ("no space left on the disk").
    using Failure = ExplainedFailure;
    // What may watch a copy; every part may be left at its default.
    struct Watch {
        BeforeRead beforeRead;
        Progress progress;
        const std::atomic_bool *stop = nullptr; // set: the copy ends with "Copy stopped"
        qint64 chunkSize = LocalFileCopy::chunkSize;
        bool inKernel = true; // false: always through the buffer
        // The destination lies in a folder this copy made and that takes its
        // final name only once complete (a folder copy's staging folder):
        // the file is then written under its own name, which must be free,
        // and removed again when the copy fails.
        bool inStagingFolder = false;
        Existing existing = Existing::replace;
    };

    // Copies `source` to `destination`, replacing a file there; the
    // destination's folder must exist. Nothing to do when both name the
    // same file (device and inode). Throws NameTaken or Failure.
    static void copy(const QString &source, const QString &destination);
    static void copy(const QString &source, const QString &destination, const Watch &watch);
    // Moves `source` to `destination`: one rename, or a copy and the
    // source's removal across file systems. A file there is dealt with as
    // `existing` says; one that is replaced keeps its permissions and gives
    // way only to bytes on the disk. Throws NameTaken or Failure.
    static void moveInto(const QString &source, const QString &destination, Existing existing = Existing::replace);
    // A hidden name in `folder` for a copy while it is not complete, made
    // anew for every call.
    static std::filesystem::path hiddenPath(const std::filesystem::path &folder);
};

/*
 * Copies one job's source to its destination on the calling thread. run checks the source with
 * stat and picks copyFile, which passes the bytes to TaskFileCopy with a per-chunk fraction, or
 * copyDirectory, which walks the whole tree before writing anything and then copies into the
 * existing folder or into a staging folder that is published at the end. Every figure passes
 * through update, which both reports it and keeps it for the outcome.
 */
#include "controller/tasks/background_task_copier.h"

#include "controller/device_tree_walker.h"
#include "controller/staging_folder.h"
#include "utils/app_exception.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// `path` with every link resolved, also when its last segments do not
// exist, and without a trailing separator.
fs::path resolved(const fs::path &path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    if (error)
        result = path.lexically_normal();
    // Drops a trailing separator: "/a/b/" has an empty filename and becomes "/a/b", while the root
    // "/" is kept as it is.
    if (!result.has_filename() && result != result.root_path())
        result = result.parent_path();
    return result;
}

bool isInside(const fs::path &inner, const fs::path &outer)
{
    // True only when all of outer's segments start inner and inner has more: "/a/b" inside
    // "/a/b/c" is true, inside "/a/bc" false because "b" and "bc" differ, and equal paths give
    // false.
    const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outerEnd == outer.end() && innerAt != inner.end();
}

// Why `folder` could not be made, the system's `error` in its own words.
QString cannotCreateText(const fs::path &folder, int error)
{
    return QStringLiteral("Cannot create folder ") + DeviceTreeWalker::text(folder) + QStringLiteral(": ")
        + QString::fromStdString(std::generic_category().message(error));
}

QString createFolders(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return cannotCreateText(folder, error.value());
    return {};
}

} // namespace

// TaskFileCopy keeps references to hook and stop, so both must outlive this copier.
BackgroundTaskCopier::BackgroundTaskCopier(const TaskFileCopy::ChunkHook &hook, const std::atomic_bool &stop,
                                           Report report)
    : m_stop(stop)
    , m_fileCopy(hook, stop)
    , m_report(std::move(report))
{
}

BackgroundTaskCopier::Outcome BackgroundTaskCopier::run(const QString &sourcePath, const QString &destinationPath)
{
    const fs::path source(QFile::encodeName(sourcePath).toStdString());
    const fs::path destination(QFile::encodeName(destinationPath).toStdString());
    struct stat st {};
    const bool exists = ::stat(source.c_str(), &st) == 0;
    QString error;
    // stat follows links, so a link is copied as its target; a missing path, a broken link or
    // anything that is neither kind fails.
    if (exists && S_ISREG(st.st_mode))
        error = copyFile(source, destination, st.st_size);
    else if (exists && S_ISDIR(st.st_mode))
        error = copyDirectory(source, destination);
    else
        error = AppException(QStringLiteral("Source file not found: ") + sourcePath).text();
    return {error, m_progress};
}

QString BackgroundTaskCopier::copyFile(const fs::path &source, const fs::path &destination, qint64 total)
{
    update({total, 0, 0});
    if (QString error = createFolders(destination.parent_path()); !error.isEmpty())
        return error;
    const auto progress = [this, total](qint64 written) {
        // A file that grows while it is copied stops at 1.
        const double fraction = total > 0 ? qMin(1.0, double(written) / double(total)) : 0.0;
        // For total 200, 100 bytes written gives 0.5 and 250 gives 1; an empty file stays at 0.
        update({total, written, fraction});
    };
    return m_fileCopy.copy(source, destination, progress);
}

QString BackgroundTaskCopier::copyDirectory(const fs::path &source, const fs::path &destination)
{
    update({});
    const fs::path from = resolved(source);
    const fs::path to = resolved(destination);
    // Compared after resolving links, so a destination reached by another path to the source also
    // counts as done.
    if (to == from)
        return {}; // the folder is already where it should go
    if (isInside(to, from))
        return AppException(QStringLiteral("Cannot copy a folder into itself: ")
                            + DeviceTreeWalker::text(destination)).text();
    // The whole tree first, so the progress can count files.
    std::vector<DeviceTreeWalker::Entry> entries;
    const auto collect = [&entries](const DeviceTreeWalker::Entry &entry) {
        entries.push_back(entry);
        return true;
    };
    DeviceTreeWalker walker(DeviceTreeWalker::Links::follow);
    walker.exclude(destination);
    walker.stopWhen(m_stop);
    if (QString error = walker.walk(source, collect); !error.isEmpty())
        return error;

    struct stat existing {};
    // lstat does not follow links, so any entry at the destination, a link included, counts as
    // existing, and the files go straight into it without a staging folder.
    if (::lstat(destination.c_str(), &existing) == 0) {
        if (QString error = createFolders(destination); !error.isEmpty())
            return error;
        return copyEntries(entries, destination, false);
    }
    if (QString error = createFolders(destination.parent_path()); !error.isEmpty())
        return error;
    // A new destination is built in a staging folder first; an error code of 0 means that folder
    // was made.
    StagingFolder staging(destination);
    if (staging.error() != 0)
        return cannotCreateText(destination, staging.error());
    if (QString error = copyEntries(entries, staging.path(), true); !error.isEmpty())
        return error;
    // publish returns an errno code; EEXIST means something took the destination's name after the
    // lstat check above.
    const int published = staging.publish();
    if (published == EEXIST)
        return QStringLiteral("Cannot copy into %1: something of that name was made there meanwhile")
            .arg(DeviceTreeWalker::text(destination));
    if (published != 0)
        return cannotCreateText(destination, published);
    return {};
}

QString BackgroundTaskCopier::copyEntries(const std::vector<DeviceTreeWalker::Entry> &entries, const fs::path &into,
                                          bool inStagingFolder)
{
    // Only files count, and update below runs only after a file, so files is at least 1 there and
    // never divides by zero. With 4 files, the second reports 0.5.
    const qsizetype files = std::count_if(entries.begin(), entries.end(),
                                          [](const DeviceTreeWalker::Entry &entry) { return !entry.isFolder; });
    qsizetype copied = 0;
    for (const DeviceTreeWalker::Entry &entry : entries) {
        const fs::path target = into / entry.relative;
        QString error = entry.isFolder ? createFolders(target) : m_fileCopy.copy(entry.path, target, {}, inStagingFolder);
        if (!error.isEmpty())
            return error;
        if (!entry.isFolder)
            update({0, 0, double(++copied) / double(files)});
    }
    return {};
}

void BackgroundTaskCopier::update(const TaskProgress &progress)
{
    // Kept so run's outcome carries the last figures reported.
    m_progress = progress;
    m_report(progress);
}

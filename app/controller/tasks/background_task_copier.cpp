#include "controller/tasks/background_task_copier.h"

#include "controller/device_tree_walker.h"
#include "controller/local_file_copy.h"
#include "utils/app_exception.h"
#include "utils/rename_without_replacing.h"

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
    if (!result.has_filename() && result != result.root_path())
        result = result.parent_path();
    return result;
}

bool isInside(const fs::path &inner, const fs::path &outer)
{
    const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outerEnd == outer.end() && innerAt != inner.end();
}

// A new folder's copy while it is not complete: a hidden folder beside it,
// removed with everything in it unless it took the folder's name.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path &destination)
        : m_destination(destination)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_path = LocalFileCopy::hiddenPath(destination.parent_path());
            if (::mkdir(m_path.c_str(), 0777) == 0) {
                m_made = true;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        m_failure = QStringLiteral("Cannot create folder ") + DeviceTreeWalker::text(destination) + QStringLiteral(": ")
            + QString::fromStdString(std::generic_category().message(errno));
    }
    ~StagingFolder()
    {
        if (m_made && !m_published) {
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Why the folder could not be made; empty when it was.
    const QString &failure() const { return m_failure; }
    const fs::path &path() const { return m_path; }

    // Gives the folder its final name, which must still be free; empty on
    // success, otherwise why not.
    QString publish()
    {
        if (renameWithoutReplacing(m_path.c_str(), m_destination.c_str())) {
            m_published = true;
            return {};
        }
        const int error = errno;
        const QString name = DeviceTreeWalker::text(m_destination);
        if (error == EEXIST)
            return QStringLiteral("Cannot copy into %1: something of that name was made there meanwhile").arg(name);
        return QStringLiteral("Cannot create folder %1: %2")
            .arg(name, QString::fromStdString(std::generic_category().message(error)));
    }

private:
    fs::path m_destination;
    fs::path m_path;
    QString m_failure;
    bool m_made = false;
    bool m_published = false;
};

QString createFolders(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return QStringLiteral("Cannot create folder ") + DeviceTreeWalker::text(folder) + QStringLiteral(": ")
            + QString::fromStdString(error.message());
    return {};
}

} // namespace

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
        update({total, written, fraction});
    };
    return m_fileCopy.copy(source, destination, progress);
}

QString BackgroundTaskCopier::copyDirectory(const fs::path &source, const fs::path &destination)
{
    update({});
    const fs::path from = resolved(source);
    const fs::path to = resolved(destination);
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
    if (::lstat(destination.c_str(), &existing) == 0) {
        if (QString error = createFolders(destination); !error.isEmpty())
            return error;
        return copyEntries(entries, destination, false);
    }
    if (QString error = createFolders(destination.parent_path()); !error.isEmpty())
        return error;
    StagingFolder staging(destination);
    if (!staging.failure().isEmpty())
        return staging.failure();
    if (QString error = copyEntries(entries, staging.path(), true); !error.isEmpty())
        return error;
    return staging.publish();
}

QString BackgroundTaskCopier::copyEntries(const std::vector<DeviceTreeWalker::Entry> &entries, const fs::path &into,
                                          bool inStagingFolder)
{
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
    m_progress = progress;
    m_report(progress);
}

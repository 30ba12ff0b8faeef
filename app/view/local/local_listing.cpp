/*
 * Reads folders and files straight from the disk with QDir, keeps only the usable entries and
 * sorts them with a shared keyed stable sort. entriesOf first checks that the folder is a readable
 * directory. The OffThread wrappers run each scan through runBlocking and turn a thrown scan into
 * nullopt after logging it, so callers see a single failure value.
 */
#include "view/local/local_listing.h"

#include "utils/blocking_job.h"
#include "view/local/local_logging.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <vector>

namespace localListing {

namespace {

// Runs `scan` of `folder` on a worker; nothing when it threw.
template <typename Scan>
QCoro::Task<std::invoke_result_t<const Scan &>> scanLogged(QString folder, Scan scan)
{
    try {
        co_return co_await runBlocking(scan);
    } catch (const std::exception &failure) {
        qCDebug(lcLocal) << "Listing" << folder << "failed:" << failure.what();
    }
    co_return std::nullopt;
}

// Hidden and system entries are included, and the "." and ".." entries are dropped.
constexpr QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The entries of `folder`, unsorted; nothing when it is not a readable
// directory.
std::optional<QFileInfoList> entriesOf(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    return QDir(folder).entryInfoList(everyEntry, QDir::Unsorted);
}

// Sorts by (group, lower-cased name), stable; each name is lower-cased once.
template <typename Item, typename Group>
void sortByGroupAndName(QList<Item> &items, Group group)
{
    struct Keyed {
        int group;
        QString key;
        Item item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (Item &item : items)
        keyed.push_back({group(item), item.name.toLower(), std::move(item)});
    // The stable sort keeps names that are equal apart from case in the order of the unsorted
    // listing.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // Example with files: folder "b" (group 0) comes before file "A" (group 1), and files
        // "Zed" and "apple" come out as "apple" then "Zed" by their lower-cased keys.
        return a.group != b.group ? a.group < b.group : a.key < b.key;
    });
    items.clear();
    for (Keyed &entry : keyed)
        items.append(std::move(entry.item));
}

} // namespace

std::optional<QList<FolderItem>> folders(const QString &folder)
{
    const std::optional<QFileInfoList> entries = entriesOf(folder);
    if (!entries)
        return std::nullopt;
    QList<FolderItem> found;
    for (const QFileInfo &entry : *entries) {
        // isDir() follows a link; a link whose target is gone is no folder.
        if (!entry.isDir())
            continue;
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            continue;
        found.append(FolderItem{entry.absoluteFilePath(), entry.fileName(), modified,
                                countItems(entry.absoluteFilePath())});
    }
    sortFolders(found);
    return found;
}

int countItems(const QString &folder)
{
    // A folder that cannot be listed gives an empty list, and so 0.
    return int(QDir(folder).entryList(everyEntry, QDir::Unsorted).size());
}

std::optional<QList<FileItem>> files(const QString &folder)
{
    const std::optional<QFileInfoList> entries = entriesOf(folder);
    if (!entries)
        return std::nullopt;
    QList<FileItem> found;
    for (const QFileInfo &entry : *entries) {
        const QString name = entry.fileName();
        // exists() follows links, so a link whose target is gone is left out.
        if (!isShownName(name) || !entry.exists())
            continue;
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            continue;
        FileItem item;
        item.path = entry.absoluteFilePath();
        item.name = name;
        item.isDirectory = entry.isDir();
        item.size = entry.size();
        item.modified = modified;
        found.append(std::move(item));
    }
    sortFiles(found);
    return found;
}

bool isShownName(const QString &name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1String("keep"), Qt::CaseSensitive);
}

void sortFiles(QList<FileItem> &items)
{
    sortByGroupAndName(items, [](const FileItem &item) { return item.isDirectory ? 0 : 1; });
}

void sortFolders(QList<FolderItem> &items)
{
    // All folders share group 0, so only the name key orders them.
    sortByGroupAndName(items, [](const FolderItem &) { return 0; });
}

QCoro::Task<std::optional<QList<FolderItem>>> foldersOffThread(QString folder)
{
    // The lambda captures the folder path by value, so the worker has its own copy.
    const auto scan = [folder] { return folders(folder); };
    co_return co_await scanLogged(folder, scan);
}

QCoro::Task<std::optional<QList<FileItem>>> filesOffThread(QString folder)
{
    const auto scan = [folder] { return files(folder); };
    co_return co_await scanLogged(folder, scan);
}

} // namespace localListing

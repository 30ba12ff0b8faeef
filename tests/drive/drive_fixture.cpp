/*
 * Implements the drive fixture's helpers: a guard that sets and clears the Linux immutable flag on
 * a path, a snapshot of documents from either the fake cloud storage or the device folder, a
 * sorted listing of the app data folder, and a builder for a sample record tree. The snapshot and
 * listing read back what the drive code wrote, so tests can compare them before and after a step.
 */
#include "drive/drive_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so an unreadable file compares equal to
// an empty one.
QByteArray readLocal(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Immutable::Immutable(const QString &path)
    : m_path(path)
{
    // The result is kept so the destructor clears only a flag this object actually set.
    m_set = setFlag(true);
}

Immutable::~Immutable()
{
    if (m_set)
        setFlag(false);
}

bool Immutable::setFlag(bool on)
{
    // The flags are read and written through ioctl on a descriptor opened read-only, which works
    // for files and folders alike.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // Reads the current flags first so only the immutable bit changes. If the read fails, the
    // write is skipped and false is returned.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// Cloud names are keys in the fake server's tree, and device names are paths relative to the
// device root, so both backends yield comparable keys. Device documents carry no content type or
// metadata.
Documents DriveFixture::documents(StorageBackend backend, const QString &prefix) const
{
    Documents found;
    if (backend == StorageBackend::cloud) {
        for (const auto &[path, object] : storage.tree()) {
            const QString name = QString::fromStdString(path);
            if (name.startsWith(prefix))
                found[name] = {QByteArray::fromStdString(object.bytes), object.contentType, object.metadata};
        }
        return found;
    }
    // Hidden and system files are included so that markers such as .keep and .meta.json appear.
    QDirIterator files(deviceRootPath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString name = QDir(deviceRootPath()).relativeFilePath(file);
        if (name.startsWith(prefix))
            found[name] = {readLocal(file), std::string(), {}};
    }
    return found;
}

QStringList DriveFixture::localEntries() const
{
    QStringList entries;
    QDirIterator all(appSupport.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        entries.append(all.next());
    // Sorted so comparisons do not depend on the order in which directories are iterated.
    entries.sort();
    return entries;
}

void DriveFixture::putRecordTree(StorageBackend backend, const QString &folder, Size size)
{
    put(backend, folder + QStringLiteral("/.keep"), QByteArray(), "application/octet-stream",
        {{"patient_name", "Anna-7"}, {"disease", "Asthma"}, {"updated_at", "2024-03-05T14:07:09.120"}});
    put(backend, folder + QStringLiteral("/data.csv"), "name,age\nAnna,41\n");
    put(backend, folder + QStringLiteral("/images/img_1709644029120.jpg"), QByteArray("\xff\xd8\xff\xe0jpeg", 8),
        "image/jpeg", {{"uploadedAt", "2024-03-05T14:07:09.120"}});
    put(backend, folder + QStringLiteral("/Scans/.keep"), QByteArray(1, '\0'), "text/plain",
        {{"folderColor", "#4986e7"}, {"modifiedTime", "2024-03-05T00:00:00.000"}});
    put(backend, folder + QStringLiteral("/Scans/report.pdf"), "%PDF-1.4 report", "application/pdf",
        {{"originalName", "report.pdf"}, {"uploadedAt", "2024-03-05T14:07:09.120456"}});
    // 10 MiB plus one byte, just over the size limit for a whole-object read.
    if (size == Size::withLargeScan)
        put(backend, folder + QStringLiteral("/Scans/scan.tiff"), QByteArray(10 * 1024 * 1024 + 1, 'x'), "image/tiff",
            {{"originalName", "scan.tiff"}});
    // Only the device backend also stores the record and folder data as .meta.json files.
    if (backend == StorageBackend::device) {
        put(backend, folder + QStringLiteral("/.meta.json"), R"({"patient_name":"Anna-7","disease":"Asthma"})");
        put(backend, folder + QStringLiteral("/Scans/.meta.json"), R"({"folderColor":"#4986e7"})");
    }
}

#include "services/export/category_workbook.h"

#include "services/export/category_sheet.h"
#include "services/export/export_file_name.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes a rename in `folder` survive a crash; a folder that cannot be
// opened for it is no failure of the export.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The workbook while it is written: a hidden new file in the target's folder,
// created as any file the doctor saves is (0666 less the umask; a temporary
// file's 0600 would keep the workbook from every other account), removed
// unless it took the target's name.
class ScratchFile {
public:
    explicit ScratchFile(const QString &folder)
    {
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            const quint64 tag = QRandomGenerator::global()->generate64();
            m_path = QDir(folder).filePath(QStringLiteral(".vandro-export-%1.xlsx").arg(tag, 16, 16, QLatin1Char('0')));
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            throw AppException(QStringLiteral("The workbook could not be written in %1 (%2).").arg(folder, systemError()));
    }
    ~ScratchFile()
    {
        ::close(m_fd);
        if (!m_renamed)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const QString &path() const { return m_path; }
    int handle() const { return m_fd; }
    // False with errno set.
    bool renameTo(const QString &target)
    {
        m_renamed = ::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) == 0;
        return m_renamed;
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

} // namespace

namespace CategoryWorkbook {

QString importData(const QString &folder, const QString &title, const QList<ListPatientsResponseDatum> &patients)
{
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("The folder %1 could not be made.").arg(folder));
    const QString target = QDir(folder).filePath(exportFileName(title));
    ScratchFile scratch(folder);

    writeCategorySheet(CategorySheet(patients), scratch.path(), folder);

    if (::fsync(scratch.handle()) != 0)
        throw AppException(QStringLiteral("The workbook could not be saved (%1).").arg(systemError()));
    if (!scratch.renameTo(target))
        throw AppException(QStringLiteral("The workbook could not be saved as %1 (%2).").arg(target, systemError()));
    syncFolder(folder);
    return target;
}

} // namespace CategoryWorkbook

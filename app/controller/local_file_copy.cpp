#include "controller/local_file_copy.h"

#include "controller/device_tree.h"
#include "utils/app_exception.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 pieceSize = 1024 * 1024;

} // namespace

void LocalFileCopy::copy(const QString &source, const QString &destination)
{
    if (DeviceTree::isSameEntry(source, destination))
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(destination);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw AppException(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(pieceSize);
        if (piece.isEmpty() && in.error() != QFileDevice::NoError)
            throw AppException(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        if (out.write(piece) != piece.size())
            throw AppException(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
        copied += piece.size();
    }
    // A file that shrank or grew while it was read is not a copy of it.
    if (copied != in.size())
        throw AppException(QStringLiteral("%1 changed while it was copied").arg(source));
    if (!out.commit())
        throw AppException(QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString()));
}

void LocalFileCopy::moveInto(const QString &source, const QString &destination)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0)
        return;
    if (errno != EXDEV)
        throw AppException(QStringLiteral("Cannot write %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(errno))));
    copy(source, destination);
    QFile::remove(source);
}

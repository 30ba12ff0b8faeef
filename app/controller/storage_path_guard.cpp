/*
 * Vets names and storage paths before any storage operation. checkName judges one segment;
 * checkPath applies it to each slash-separated segment and then matches the first segment against
 * the signed-in doctor's id. checkTreeRoot adds the two-segment minimum, and deviceLocation maps a
 * storage path under a device root. The id source is stored at construction and called on every
 * checkPath.
 */
#include "controller/storage_path_guard.h"

#include "controller/drive_logging.h"
#include "controller/signed_in_doctor.h"
#include "controller/storage_layout.h"
#include "platform/preferences.h"
#include "utils/app_exception.h"
#include "utils/path_text.h"

#include <QDir>
#include <QStringList>

StoragePathGuard::StoragePathGuard(DoctorIdSource signedInDoctor)
    : m_signedInDoctor(signedInDoctor ? std::move(signedInDoctor) : DoctorIdSource(readDoctorId))
{
}

void StoragePathGuard::checkName(const QString &name)
{
    if (name.isEmpty())
        throw AppException(QStringLiteral("A name cannot be empty"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        throw AppException(QStringLiteral("\"%1\" is not a valid name").arg(name));
    if (pathText::hasControlCharacter(name))
        throw AppException(QStringLiteral("A name cannot contain control characters"));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw AppException(QStringLiteral("The name \"%1\" cannot contain \"/\" or \"\\\"").arg(name));
}

void StoragePathGuard::checkPath(const QString &path) const
{
    if (path.isEmpty())
        throw AppException(QStringLiteral("The storage path is empty"));
    // Splitting keeps empty segments, so a leading, trailing or doubled slash yields an empty name
    // that checkName refuses.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        try {
            checkName(segment);
        } catch (const AppException &refused) {
            // Control characters are not echoed back.
            const QString shown = pathText::hasControlCharacter(path) ? QStringLiteral("(with control characters)") : path;
            throw AppException(QStringLiteral("Invalid storage path %1: %2").arg(shown, refused.message()));
        }
    }
    // Runs only after every segment passed; the id is compared as decimal text, so a first segment
    // "042" does not match id 42.
    if (segments.first() != QString::number(signedInDoctorId(m_signedInDoctor())))
        throw AppException(QStringLiteral("The storage path %1 is outside the signed-in doctor's folder").arg(path));
}

void StoragePathGuard::checkTreeRoot(const QString &path) const
{
    checkPath(path);
    // A path that passed checkPath but has no slash is only the doctor id.
    if (!path.contains(QLatin1Char('/')))
        throw AppException(QStringLiteral("Refusing to copy, move or delete the whole doctor folder %1").arg(path));
}

QString StoragePathGuard::deviceLocation(const QString &root, const QString &path)
{
    if (root.isEmpty() || !QDir::isAbsolutePath(root))
        throw AppException(QStringLiteral("The device folder is not an absolute path"));
    const QString cleanRoot = QDir::cleanPath(root);
    // A path beginning with "/" makes joinLocal drop the root, and the below-root check then
    // refuses it; the link check runs on the uncleaned joined path.
    const QString local = StorageLayout::joinLocal({root, path});
    if (!pathText::isStrictlyBelow(QDir::cleanPath(local), cleanRoot))
        throw AppException(QStringLiteral("%1 lies outside the app's storage folder").arg(itemText(path)));

    // A link inside the tree must not lead out of it.
    if (!pathText::resolvesBelow(local, cleanRoot, pathText::RootItself::excluded))
        throw AppException(QStringLiteral("%1 leads outside the app's storage folder").arg(itemText(path)));
    return local;
}

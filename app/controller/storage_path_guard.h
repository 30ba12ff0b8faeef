#pragma once

#include <QString>

#include <functional>
#include <optional>

// The one check for every storage path and every typed or received name.
// A refusal throws AppException with a clear message before anything is
// touched.
//
// - A name is one non-empty segment: not "." or "..", without "/", "\" or
//   control characters.
// - A storage path is "/"-separated names whose first one is the signed-in
//   doctor's id.
// - The root of a recursive delete, copy or rename has at least two
//   segments, so it never names the doctor's whole tree.
// - A device path resolves under its root, also through links.
class StoragePathGuard {
public:
    using DoctorIdSource = std::function<std::optional<qint64>()>;

    // `signedInDoctor` gives the signed-in doctor's id; by default the
    // stored preference "doctorId".
    explicit StoragePathGuard(DoctorIdSource signedInDoctor = DoctorIdSource());

    static void checkName(const QString &name);
    void checkPath(const QString &path) const;
    void checkTreeRoot(const QString &path) const;
    // The local path of the storage path `path` under `root` (checkPath
    // first); refused when it would resolve outside `root`.
    static QString deviceLocation(const QString &root, const QString &path);

private:
    DoctorIdSource m_signedInDoctor;
};

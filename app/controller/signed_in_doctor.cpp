/*
 * Returns the given doctor id, and throws when no doctor is signed in.
 */
#include "controller/signed_in_doctor.h"

#include "utils/app_exception.h"

qint64 signedInDoctorId(const std::optional<qint64> &doctorId)
{
    if (!doctorId)
        throw AppException(QStringLiteral("No doctor is signed in"));
    return *doctorId;
}

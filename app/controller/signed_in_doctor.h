#pragma once

#include "platform/preferences.h"

#include <QtGlobal>

#include <optional>

// The id of the signed-in doctor, for an operation that cannot go on
// without one: `doctorId` (by default the stored one) or, when there is
// none, AppException "No doctor is signed in".
qint64 signedInDoctorId(const std::optional<qint64> &doctorId = readDoctorId());

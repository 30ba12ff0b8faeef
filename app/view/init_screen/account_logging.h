#pragma once

#include <QLoggingCategory>
#include <QString>

#include <optional>

struct Meta;

// The developer log of the account screens. It never carries a password,
// an identity token, a server token or anything of the person (address,
// name, identity uid).
Q_DECLARE_LOGGING_CATEGORY(lcAccount)

// The log form of an account answer: its outcome and the doctor's id only.
QString accountOutcomeText(const std::optional<Meta> &meta, std::optional<qint64> doctorId);

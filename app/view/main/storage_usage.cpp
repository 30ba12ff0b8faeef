/*
 * Turns the used and total quota texts into what the storage card shows: the amount line exactly
 * as given, a bar fill held to 0..1 and a rounded percentage.
 */
#include "view/main/storage_usage.h"

#include <algorithm>
#include <cmath>

namespace {

double amount(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // An unparsable, infinite or NaN text counts as 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

StorageUsage StorageUsage::from(const QString &usedGbText, const QString &totalGbText)
{
    const double used = amount(usedGbText);
    const double total = amount(totalGbText);
    double share = total > 0 ? used / total : 0.0;
    // Multiplying before dividing keeps halves exact (0.25 of 10 is 2.5 %).
    double percent = total > 0 ? used * 100 / total : 0.0;
    // A tiny positive total can still push the division to infinity; both values then fall back to
    // 0.
    if (!std::isfinite(share) || !std::isfinite(percent)) {
        share = 0;
        percent = 0;
    }

    StorageUsage usage;
    usage.amountText = usedGbText + QStringLiteral(" / ") + totalGbText + QStringLiteral(" GB");
    usage.barFill = std::clamp(share, 0.0, 1.0);
    // Rounds halves up, so 2.5 shows "3% used". The percent is not clamped: 15 of 10 reads "150%
    // used" while the bar stays full.
    usage.percentText = QString::number(std::floor(percent + 0.5), 'f', 0) + QStringLiteral("% used");
    return usage;
}

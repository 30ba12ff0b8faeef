/*
 * Defines the account log category and turns an account answer into one compact JSON line that
 * holds only its meta and the doctor id.
 */
#include "view/init_screen/account_logging.h"

#include "model/json_codec.h"
#include "model/response/meta.h"
#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcAccount, "vandro.account")

QString accountOutcomeText(const std::optional<Meta> &meta, std::optional<qint64> doctorId)
{
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // A missing meta is written as JSON null rather than left out, so the "meta" key is always in
    // the line.
    line["meta"] = meta ? meta->toJson() : nlohmann::ordered_json();
    line["doctor_id"] = JsonCodec::encode(doctorId);
    return QString::fromStdString(line.dump());
}

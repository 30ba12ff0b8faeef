/*
 * Writes a folder entry as a JSON object, with name before path.
 */
#include "model/storage/storage_folder.h"

nlohmann::ordered_json StorageFolder::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = name.toStdString();
    json["path"] = path.toStdString();
    return json;
}

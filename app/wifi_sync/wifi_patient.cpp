/*
 * Turns one entry of the phone's patient list into a WifiPatient. It throws AppException for a
 * non-object or a non-text name, and it sets fileCount to 0 when integerValue yields nothing.
 */
#include "wifi_sync/wifi_patient.h"

#include "utils/app_exception.h"
#include "wifi_sync/wifi_sync_protocol.h"

#include <QJsonObject>

WifiPatient WifiPatient::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        throw AppException(QStringLiteral("A patient in the list is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString())
        throw AppException(QStringLiteral("A patient in the list has no text \"name\""));
    WifiPatient patient;
    patient.name = name.toString();
    patient.fileCount = WifiSyncProtocol::integerValue(object.value(QLatin1String("fileCount"))).value_or(0);
    return patient;
}

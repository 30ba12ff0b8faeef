/*
 * Implements the scalar JSON conversions and the time handling of JsonCodec. Each decode checks
 * the JSON type first and throws a DecodeError with an empty path, and atPath callers then prefix
 * that path with keys and indices.
 */
#include "model/json_codec.h"

#include <cstdint>
#include <limits>

namespace JsonCodec {

namespace {

DecodeError typeError(const char *expected)
{
    return DecodeError(QString(), QStringLiteral("expected %1").arg(QLatin1String(expected)));
}

} // namespace

const Json &requireObject(const Json &value)
{
    // Returns the same reference, so callers can go on reading fields from it.
    if (!value.is_object())
        throw typeError("an object");
    return value;
}

QDateTime parseTime(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        throw FormatError(QString(), QStringLiteral("not an ISO-8601 date-time"));
    // A local time stays local, and one with an offset becomes UTC, so 10:00+02:00 becomes 08:00Z.
    return time.timeSpec() == Qt::LocalTime ? time : time.toUTC();
}

QString formatTime(const QDateTime &time)
{
    return time.timeSpec() == Qt::LocalTime ? time.toString(Qt::ISODateWithMs)
                                            : time.toUTC().toString(Qt::ISODateWithMs);
}

qint64 JsonValue<qint64>::decode(const Json &value)
{
    // is_number_integer() also holds for unsigned numbers, which may not fit.
    if (!value.is_number_integer())
        throw typeError("an integer");
    // Unsigned values above the qint64 maximum, such as 2^63, are rejected; smaller unsigned
    // values pass through int64 unchanged.
    if (value.is_number_unsigned()
        && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        throw DecodeError(QString(), QStringLiteral("integer out of range"));
    return qint64(value.get<std::int64_t>());
}

Json JsonValue<qint64>::encode(qint64 value)
{
    return Json(std::int64_t(value));
}

bool JsonValue<bool>::decode(const Json &value)
{
    if (!value.is_boolean())
        throw typeError("a boolean");
    return value.get<bool>();
}

Json JsonValue<bool>::encode(bool value)
{
    return Json(value);
}

QString JsonValue<QString>::decode(const Json &value)
{
    if (!value.is_string())
        throw typeError("a string");
    // The string's bytes are read as UTF-8.
    return QString::fromStdString(value.get_ref<const std::string &>());
}

Json JsonValue<QString>::encode(const QString &value)
{
    return Json(value.toStdString());
}

QDateTime JsonValue<QDateTime>::decode(const Json &value)
{
    return parseTime(JsonValue<QString>::decode(value));
}

Json JsonValue<QDateTime>::encode(const QDateTime &value)
{
    return value.isValid() ? Json(formatTime(value).toStdString()) : Json();
}

} // namespace JsonCodec

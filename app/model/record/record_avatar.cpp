/*
 * Gives a record's picture address, falling back to the avatar service asked for the record's
 * name.
 */
#include "model/record/record_avatar.h"

#include <vandro_config.h>

#include <QUrl>

namespace RecordAvatar {

QString serviceAddress()
{
    return QString::fromUtf8(vandro::config::avatarServiceUrl);
}

QString defaultUrl(const QString &serviceAddress, const QString &name)
{
    QString base = serviceAddress;
    // "host/" and "host" both give "host/api/?name=…".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Besides letters, digits and "-._~", the characters "!~*'()" stay as they are; a blank
    // becomes %20.
    const QByteArray encoded = QUrl::toPercentEncoding(name, "!~*'()");
    return base + QStringLiteral("/api/?name=") + QString::fromLatin1(encoded);
}

QString urlFor(const QString &pictureUrl, const QString &serviceAddress, const QString &name)
{
    return pictureUrl.isEmpty() ? defaultUrl(serviceAddress, name) : pictureUrl;
}

} // namespace RecordAvatar

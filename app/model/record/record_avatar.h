#pragma once

#include <QString>

// The picture address of a record saved without a picture of its own: the
// avatar service's "/api/" endpoint asked for the record's name. The name is
// percent-encoded, so "&", "#", "?" and blanks stay part of it.
namespace RecordAvatar {

// The avatar service this build talks to.
QString serviceAddress();

QString defaultUrl(const QString &serviceAddress, const QString &name);

// The record's own picture address, else the default one for `name`.
QString urlFor(const QString &pictureUrl, const QString &serviceAddress, const QString &name);

} // namespace RecordAvatar

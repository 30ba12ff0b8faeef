#pragma once

#include <QString>

// The content type a stored file gets from its name's extension.
class MimeTypes {
public:
    // The MIME type of the name's extension; empty when none is known.
    static QString forFileName(const QString &name);
};

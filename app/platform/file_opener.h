#pragma once

#include <QString>

// Hands a local file or folder to the system's default application.
class FileOpener {
public:
    virtual ~FileOpener();

    // Returns at once, without waiting for the application. False when the
    // system cannot open the path: it does not exist, or nothing takes it.
    virtual bool open(const QString &path) = 0;
};

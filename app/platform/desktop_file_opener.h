#pragma once

#include "platform/file_opener.h"

// Opens files through the desktop's URL handler (xdg-open or the portal).
class DesktopFileOpener : public FileOpener {
public:
    bool open(const QString &path) override;
};

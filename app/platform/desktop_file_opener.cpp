#include "platform/desktop_file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopFileOpener::open(const QString &path)
{
    // The launched helper would fail on a missing path where nobody sees it.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

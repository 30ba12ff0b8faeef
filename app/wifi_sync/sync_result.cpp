#include "wifi_sync/sync_result.h"

QString SyncResult::summary() const
{
    // Integer arithmetic: printf's "%.1f" rounds 0.25 MB down to 0.2.
    constexpr qint64 mebibyte = 1024 * 1024;
    const qint64 tenths = (qMax<qint64>(totalBytes, 0) * 10 + mebibyte / 2) / mebibyte;
    return QStringLiteral("Downloaded %1 of %2 files (%3.%4 MB)")
        .arg(downloadedFiles)
        .arg(totalFiles)
        .arg(tenths / 10)
        .arg(tenths % 10);
}

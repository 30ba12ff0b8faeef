#pragma once

#include "controller/file_transfers.h"

#include <QCoroTask>
#include <QString>

// The folder files page's download on the device backend, where it reads
// the stored file itself: it asks where to save the file (proposing its
// name), copies it there in chunks through a temporary file renamed into
// place, and opens the copy when asked. The stored file itself is refused
// as the destination. Never fails: the outcome says saved, cancelled or
// failed.
class DeviceFileDownload {
public:
    enum class Open { yes, no };

    static QCoro::Task<FileTransfers::DownloadOutcome> save(QString root, QString path, QString name, Open open);
};

#pragma once

#include "framework/change_notifier.h"

// Registered in the app root's scope beside the copy jobs; it holds no state
// and offers no operation.
class UploadQueueManager : public ChangeNotifier {
    Q_OBJECT
public:
    explicit UploadQueueManager(QObject *parent = nullptr);
};

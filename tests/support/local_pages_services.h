#pragma once

#include "controller/tasks/background_task_manager.h"
#include "framework/app_scope.h"
#include "support/copy_gate.h"
#include "support/drive_services.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"

// What the local folders and local files pages look up, over fakes: the
// drive services, copy jobs whose copies pass a gate, scripted file dialogs
// and an opener that records what it was asked to open.
class LocalPagesServices : public DriveServices {
public:
    LocalPagesServices();
    // Lets held copies go, so the manager can stop and wait for them.
    ~LocalPagesServices();

    CopyGate gate;
    BackgroundTaskManager manager{gate.hook()};
    FakeFileDialogs dialogs;
    FakeFileOpener opener;
    AppScope scope;
};

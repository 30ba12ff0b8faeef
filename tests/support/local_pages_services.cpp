/*
 * Registers the drive, copy manager, file dialogs and opener in the scope without ownership, and
 * opens the gate on destruction so held copies can finish.
 */
#include "support/local_pages_services.h"

LocalPagesServices::LocalPagesServices()
{
    DriveProvider *sharedDrive = drive.get();
    scope.provideUnowned<DriveProvider>([sharedDrive] { return sharedDrive; });
    scope.provideUnowned<BackgroundTaskManager>([this] { return &manager; });
    scope.provideUnowned<FileDialogs>([this] { return &dialogs; });
    scope.provideUnowned<FileOpener>([this] { return &opener; });
}

LocalPagesServices::~LocalPagesServices()
{
    gate.openAll();
}

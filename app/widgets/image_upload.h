#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class FileDialogs;
class FirebaseStorageClient;

// Lets the user pick a picture and stores it in the cloud folder
// "Patients-Avatar" under a new time-based UUID and the picked file's
// extension, with the content type of that extension. Hands the picture's
// download address to `onResult` and gives it back; a cancel or a failure
// (logged) gives nothing. When `onResult` fails it is called once more with
// nothing; a failure of that call reaches the caller.
QCoro::Task<std::optional<QString>> uploadProfile(FileDialogs &dialogs, FirebaseStorageClient &storage,
                                                  std::function<void(std::optional<QString>)> onResult);

#pragma once

#include "support/fake_file_dialogs.h"
#include "support/home_services.h"
#include "support/run_task.h"
#include "support/test_window.h"
#include "support/wait_bounds.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class QAbstractButton;

// The signed-in services over the fake REST and storage servers, with a
// scripted file picker and the object store in the app root's scope, and
// what the record tests look at.
class RecordsFixture : public HomeServices {
public:
    RecordsFixture();

    // "<doctor id>/<name>".
    QString folderOf(const QString &name) const;
    // The JSON bodies the REST server received on the path ending in `call`.
    std::vector<Json> bodies(const std::string &call) const;
    // The next request of `call` is refused: 200 with success false.
    void refuseNext(const std::string &call, const std::string &message = "Not allowed");
    // The next request of `call` answers `status`.
    void failNext(const std::string &call, int status = 500);
    // Every request of `call` waits until released.
    void holdAll(const std::string &call);

    // The stored paths below `folder` (relative to it), sorted; ".keep"
    // markers included, the device's record data file not (see folderData).
    QStringList storedIn(StorageBackend backend, const QString &folder) const;
    // The folder's record data ("patient_name", "disease"); empty without.
    std::map<std::string, std::string> folderData(StorageBackend backend, const QString &folder) const;
    // A record folder with a marker and one document.
    void putFolderWithDocument(StorageBackend backend, const QString &folder);
    // Makes every write of the folder's record data fail.
    void breakFolderData(StorageBackend backend, const QString &folder);

    FakeFileDialogs dialogs;
};

class RecordsTest : public RecordsFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
};

// A shown window for the dialogs, over the services.
class RecordsWindowTest : public RecordsFixture, public ::testing::Test {
protected:
    // The screen of the top route, or nothing.
    QWidget *topScreen() const;
    // The dialog inside the top route's frame, as `Dialog`.
    template<class Dialog>
    Dialog *topDialog() const;
    // Clicks `widget` in its middle the way the platform does.
    void click(QWidget *widget);
    // Waits until `call` has been received `count` times.
    bool waitForCalls(const std::string &call, int count);
    QStringList toastTexts() const;
    // Chooses `date` in the picker that a press on `box` opens.
    void pickDate(QAbstractButton *box, const QDate &date);

    TestWindow window{QSize(1280, 860)};
};

#include "widgets/records/record_dialog_frame.h"

template<class Dialog>
Dialog *RecordsWindowTest::topDialog() const
{
    QWidget *screen = topScreen();
    if (auto *frame = qobject_cast<RecordDialogFrame *>(screen))
        return qobject_cast<Dialog *>(frame->content());
    return qobject_cast<Dialog *>(screen);
}

/*
 * Shared helpers for the record tests. They read what the fake REST server received, queue faults
 * on it, and inspect or prepare folders in either backend; the window helpers drive the real UI. A
 * cloud folder is the set of objects in the storage fake whose keys start with the folder prefix,
 * and its folder data is metadata on the folder's .keep object. A device folder is a directory
 * under localPath, and its data is a .meta.json file inside it. Faults select requests by a path
 * pattern built from the call name.
 */
#include "records/records_fixture.h"

#include "framework/route.h"
#include "model/record/record_dates.h"
#include "platform/file_dialogs.h"
#include "platform/firebase/firebase_storage_client.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/toast.h"

#include <QAbstractButton>
#include <QCalendarWidget>

#include <QDir>
#include <QDirIterator>
#include <QFile>

RecordsFixture::RecordsFixture()
{
    // The scope hands out pointers to the fixture's own fakes, so the code under test finds these
    // instead of real dialogs and a real storage client.
    FakeFileDialogs *picker = &dialogs;
    scope.provideUnowned<FileDialogs>([picker] { return picker; });
    FirebaseStorageClient *objects = storageClient.get();
    scope.provideUnowned<FirebaseStorageClient>([objects] { return objects; });
}

QString RecordsFixture::folderOf(const QString &name) const
{
    // The doctor id, a slash and the name as given. No trimming happens here, so callers pass
    // names in their trimmed form.
    return QString::number(doctorId) + QLatin1Char('/') + name;
}

std::vector<RecordsFixture::Json> RecordsFixture::bodies(const std::string &call) const
{
    std::vector<Json> found;
    for (const RecordedRequest &request : rest.requests()) {
        // Matches requests whose path ends with the call, e.g. "add-patient/". Each body is parsed
        // as JSON, which throws on anything else.
        if (request.path.size() >= call.size() &&
            request.path.compare(request.path.size() - call.size(), call.size(), call) == 0)
            found.push_back(Json::parse(request.body));
    }
    return found;
}

void RecordsFixture::refuseNext(const std::string &call, const std::string &message)
{
    FakeFault fault;
    // Any path prefix before the call matches.
    fault.pathPattern = ".*/" + call;
    fault.nth = 1;
    // Status 200 with meta.success false, code 400 and null data is a refusal by the server, not a
    // transport failure.
    fault.status = 200;
    fault.body = Json{{"meta", {{"code", 400}, {"success", false}, {"message", message}}}, {"data", nullptr}}.dump();
    rest.addFault(fault);
}

void RecordsFixture::failNext(const std::string &call, int status)
{
    FakeFault fault;
    fault.pathPattern = ".*/" + call;
    fault.nth = 1;
    fault.status = status;
    // A non-JSON-envelope body with the given error status.
    fault.body = R"({"message":"down"})";
    rest.addFault(fault);
}

void RecordsFixture::holdAll(const std::string &call)
{
    FakeFault fault;
    fault.pathPattern = ".*/" + call;
    // Matching requests are held until releaseHeld. clearFaults is called before release so later
    // calls are not held too.
    fault.hold = true;
    rest.addFault(fault);
}

QStringList RecordsFixture::storedIn(StorageBackend backend, const QString &folder) const
{
    QStringList paths;
    // The trailing slash keeps "42/Anna" from also listing objects under "42/Anna Maria".
    const QString prefix = folder + QLatin1Char('/');
    if (backend == StorageBackend::cloud) {
        for (const auto &[path, object] : storage.tree()) {
            const QString stored = QString::fromStdString(path);
            if (stored.startsWith(prefix))
                paths.append(stored.mid(prefix.size()));
        }
    } else {
        const QString root = localPath(folder);
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // Drops the root and its separator to get relative paths. The top-level .meta.json is
            // skipped so both backends list the same files.
            const QString path = files.next().mid(root.size() + 1);
            if (path != QLatin1String(".meta.json"))
                paths.append(path);
        }
    }
    // Sorted, so comparisons do not depend on listing order.
    paths.sort();
    return paths;
}

std::map<std::string, std::string> RecordsFixture::folderData(StorageBackend backend, const QString &folder) const
{
    std::map<std::string, std::string> data;
    if (backend == StorageBackend::cloud) {
        // Only patient_name and disease are taken from the marker's metadata, so other metadata
        // keys do not disturb comparisons.
        const std::optional<FakeStorageServer::Object> marker = storage.object((folder + QStringLiteral("/.keep")).toStdString());
        if (marker) {
            for (const auto &[key, value] : marker->metadata) {
                if (key == "patient_name" || key == "disease")
                    data[key] = value;
            }
        }
        return data;
    }
    QFile file(localPath(folder + QStringLiteral("/.meta.json")));
    // A missing or unreadable file gives an empty map, which the tests read as no folder data
    // written.
    if (!file.open(QIODevice::ReadOnly))
        return data;
    // Parsing without exceptions gives a discarded value on bad content, and the is_object check
    // then leaves the map empty.
    const Json json = Json::parse(file.readAll().toStdString(), nullptr, false);
    for (const char *key : {"patient_name", "disease"}) {
        if (json.is_object() && json.contains(key) && json.at(key).is_string())
            data[key] = json.at(key).get<std::string>();
    }
    return data;
}

void RecordsFixture::putFolderWithDocument(StorageBackend backend, const QString &folder)
{
    // The empty .keep marker plus one nested document, so a move can be seen to carry subfolders.
    put(backend, folder + QStringLiteral("/.keep"), QByteArray());
    put(backend, folder + QStringLiteral("/Scans/report.pdf"), QByteArray("%PDF report"));
}

void RecordsFixture::breakFolderData(StorageBackend backend, const QString &folder)
{
    // Fails PATCH requests on the .keep object with 503, since the cloud folder data lives as that
    // object's metadata.
    if (backend == StorageBackend::cloud) {
        FakeFault fault;
        fault.method = "PATCH";
        fault.pathPattern = objectPattern((folder + QStringLiteral("/.keep")).toStdString());
        fault.status = 503;
        storage.addFault(fault);
        return;
    }
    // A folder where the data file would be: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(localPath(folder + QStringLiteral("/.meta.json"))));
}

QWidget *RecordsWindowTest::topScreen() const
{
    Route *top = window.navigator->topRoute();
    // Null when the navigator has no route.
    return top ? top->screen() : nullptr;
}

void RecordsWindowTest::click(QWidget *widget)
{
    // Clicks at the widget's centre, mapped into the window's coordinates.
    window.click(widget->mapTo(&window.window, widget->rect().center()));
}

bool RecordsWindowTest::waitForCalls(const std::string &call, int count)
{
    // True once at least count calls have arrived, false on timeout.
    return QTest::qWaitFor([&] { return restCalls(call) >= count; }, workTimeoutMs);
}

void RecordsWindowTest::pickDate(QAbstractButton *box, const QDate &date)
{
    box->click();
    DatePickerDialog *picker = nullptr;
    // Waits for the picker to become the top screen, then sets the date and confirms it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (picker = qobject_cast<DatePickerDialog *>(topScreen())) != nullptr; },
                                workTimeoutMs));
    picker->calendar()->setSelectedDate(date);
    picker->okButton()->click();
    const QString text = RecordDates::registrationText(date);
    // Done only once the box shows the date in registration format, i.e. after the picker has
    // closed and reported back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == text; }, workTimeoutMs));
}

QStringList RecordsWindowTest::toastTexts() const
{
    QStringList texts;
    // Each toast as "title: message", both parts trimmed.
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        texts.append(toast->content().title.trimmed() + QStringLiteral(": ") + toast->content().message.trimmed());
    return texts;
}

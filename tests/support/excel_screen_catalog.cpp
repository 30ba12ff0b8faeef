/*
 * Builds the screenshot list for the spreadsheet screens. Each ScreenShot pairs a make function
 * with a prepared function. make creates HomeServices on a backend, seeds a data.csv document and
 * pushes the editor or the add/edit dialog onto a Navigator; prepared waits for the sheet to leave
 * loading and drives the screen into the state to capture. Services are freed when the navigator
 * is destroyed, except that picture shots first wait for the uploads collected in pictureUploads
 * to end. excelServices points at the current shot's services so prepare callbacks can reach them.
 */
#include "support/excel_screen_catalog.h"

#include "controller/sheet_document.h"
#include "framework/navigator.h"
#include "framework/page_route.h"
#include "model/sheet/sheet_model.h"
#include "support/home_services.h"
#include "widgets/excel/desktop_add_excel.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/excel/duplicate_mode_tile.h"
#include "widgets/excel/duplicate_sheet_dialog.h"
#include "widgets/excel/excel_top_bar.h"
#include "widgets/excel/top_bar_button.h"
#include "widgets/records/record_dialog_frame.h"
#include "widgets/records/record_dialog_host.h"
#include "widgets/single_line_edit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QLineEdit>
#include <QCoroTask>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The window size every shot here is taken at.
constexpr QSize excelWindow{1280, 860};

// The services of the shot being made.
HomeServices *excelServices = nullptr;
// The picture uploads the shot being made has started.
std::vector<QCoro::Task<>> pictureUploads;

// Removes a picture shot's services once every upload it started has ended
// (an answer that comes after the shot has gone still reaches them), and
// out of the handling of the last answer, which they still run.
QCoro::Task<> deleteOnceUploadsEnd(HomeServices *services, std::vector<QCoro::Task<>> uploads)
{
    // Awaiting each upload in turn finishes only once all of them have ended, including any that
    // were held until release.
    for (QCoro::Task<> &upload : uploads)
        co_await std::move(upload);
    // The zero-delay timer moves the delete off the current call stack.
    const auto remove = [services] { delete services; };
    QTimer::singleShot(0, remove);
}

// Each header cell pairs a column title with its type after '|'. Quoted fields carry a comma or a
// doubled quote, and empty fields leave cells blank, e.g. every row's Wound photo.
const QByteArray sheet = "Patient|text,Wound photo|image,Dressing|text,Next visit|text,Notes on the healing and the "
                         "dressing changes|text\n"
                         "Anna Lopez,,Hydrocolloid,\"12 May, 9:00\",Edges closing well\n"
                         "Bob Meyer,,Foam,13 May,\n"
                         "Carla Novak,,,,\"Asked about \"\"silver\"\" dressings\"\n"
                         "David Okafor,,Alginate,14 May,\n";

// The services of a shot on the device backend, living as long as the
// navigator.
Navigator *navigatorOver(QWidget *w, const std::function<void(HomeServices &)> &seed)
{
    // excelServices is set here because prepare callbacks run later and look the services up
    // through it.
    auto *services = new HomeServices;
    excelServices = services;
    services->useBackend(StorageBackend::device);
    seed(*services);
    auto *navigator = new Navigator(w);
    // Nothing else deletes these services; they live exactly as long as the navigator.
    QObject::connect(navigator, &QObject::destroyed, [services] { delete services; });
    (void)navigator->push(new PageRoute(new QWidget));
    return navigator;
}

QString folderOf(const HomeServices &services, const QString &name)
{
    // E.g. doctor 42 and "Wound care" give "42/Wound care".
    return QString::number(services.doctorId) + QLatin1Char('/') + name;
}

ScreenShot editorShot(const QString &name, const QByteArray &file, std::function<void(DesktopExcelViewer *)> prepare = {})
{
    // folder is filled inside the seed callback, which navigatorOver runs before returning, so it
    // is set by the time the viewer is built.
    const auto make = [file](QWidget *w) {
        QString folder;
        Navigator *navigator = navigatorOver(w, [&](HomeServices &services) {
            folder = folderOf(services, QStringLiteral("Wound care"));
            services.put(StorageBackend::device, folder + QStringLiteral("/data.csv"), file, "text/csv");
        });
        (void)navigator->push(new PageRoute(new DesktopExcelViewer(QStringLiteral("Wound care"), folder, Json::array())));
        return navigator;
    };
    const auto prepared = [prepare](QWidget *screen) {
        // A screen without the viewer is captured as it is.
        auto *editor = screen->findChild<DesktopExcelViewer *>();
        if (!editor)
            return;
        (void)QTest::qWaitFor(
            [editor] { return editor->document().loadState() != SheetDocument::LoadState::Loading; }, 5000);
        // The load wait gives up after 5 s without failing, so prepare can run on a sheet that
        // never finished loading.
        if (prepare)
            prepare(editor);
    };
    return {name, excelWindow, make, prepared, 500};
}

// A photo-like picture on disk, for the thumbnail and the preview.
QString scanPicture()
{
    // The same temp path is rewritten on every call, so each picture shot sees the same 640x480
    // image.
    const QString path = QDir::temp().filePath(QStringLiteral("vandro-screens-wound scan.png"));
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient skin(0, 0, 640, 480);
    skin.setColorAt(0, QColor(0xE8, 0xB8, 0x9A));
    skin.setColorAt(1, QColor(0xC6, 0x8E, 0x72));
    painter.fillRect(image.rect(), skin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB0, 0x3A, 0x3A));
    painter.drawEllipse(QPointF(320, 240), 120, 70);
    painter.setBrush(QColor(0xF2, 0xD4, 0xC2));
    painter.drawEllipse(QPointF(300, 230), 40, 20);
    // Painting must end before the image is saved so every stroke is in it.
    painter.end();
    image.save(path, "PNG");
    return path;
}

// The editor over a sheet of picture cells on the cloud backend: a
// thumbnail, an address that is no picture, an upload held at the storage
// and one that failed.
ScreenShot pictureShot(const QString &name, std::function<void(DesktopExcelViewer *)> prepare = {})
{
    const auto make = [](QWidget *w) {
        auto *services = new HomeServices;
        excelServices = services;
        // Cloud, unlike the editor shots, so uploads go through the fake storage server where a
        // fault can hold them.
        services->useBackend(StorageBackend::cloud);
        const QString folder = folderOf(*services, QStringLiteral("Wound care"));
        const QByteArray file = "Patient|text,Wound photo|image,Dressing|text\n"
                                "Anna Lopez,file://" + scanPicture().toUtf8() + ",Hydrocolloid\n"
                                "Bob Meyer,,Foam\n"
                                "Carla Novak,,Alginate\n"
                                "David Okafor,not a picture,\n"
                                "Eva Schmidt,,\n";
        services->put(StorageBackend::cloud, folder + QStringLiteral("/data.csv"), file, "text/csv");
        auto *navigator = new Navigator(w);
        // Held requests are released first so the held upload can finish. exchange hands the
        // uploads over and leaves pictureUploads empty for the next shot, and the services are
        // freed only after those uploads end.
        QObject::connect(navigator, &QObject::destroyed, [services] {
            services->storage.releaseHeld();
            (void)deleteOnceUploadsEnd(services, std::exchange(pictureUploads, {}));
        });
        (void)navigator->push(new PageRoute(new QWidget));
        (void)navigator->push(new PageRoute(new DesktopExcelViewer(QStringLiteral("Wound care"), folder, Json::array())));
        return navigator;
    };
    const auto prepared = [prepare](QWidget *screen) {
        auto *editor = screen->findChild<DesktopExcelViewer *>();
        if (!editor)
            return;
        (void)QTest::qWaitFor(
            [editor] { return editor->document().loadState() != SheetDocument::LoadState::Loading; }, 5000);
        // Row 2's upload, from a file that does not exist, starts before the fault is added, so it
        // is not held. The fault then holds matching POST requests until release, which catches
        // row 1's upload of the scan.
        pictureUploads.push_back(editor->_uploadImageInBackground(2, 1, QStringLiteral("/nonexistent/scan.png")));
        excelServices->storage.addFault({.method = "POST", .hold = true});
        pictureUploads.push_back(editor->_uploadImageInBackground(1, 1, scanPicture()));
        // Part of the way up.
        QTest::qWait(650);
        if (prepare)
            prepare(editor);
    };
    return {name, excelWindow, make, prepared, 500};
}

ScreenShot dialogShot(const QString &name, bool editing, std::function<void(DesktopAddExcel *)> prepare = {})
{
    const auto make = [editing](QWidget *w) {
        Navigator *navigator = navigatorOver(w, [](HomeServices &) {});
        std::optional<ListPatientsResponseDatum> record;
        // Editing passes an existing record of three columns, the second of image type; creating
        // passes no record.
        if (editing) {
            record = ListPatientsResponseDatum::fromJson(
                Json{{"id", 3}, {"name_of_patient", "Wound care"}, {"useCase", "excel"}, {"folder_id", "1/Wound care"},
                     {"category_data", Json::array({{{"id", 0}, {"text", "Patient"}},
                                                    {{"id", 1}, {"text", "Wound photo"}, {"type", "image"}},
                                                    {{"id", 2}, {"text", "Dressing"}}})}});
        }
        // The dialog goes over the top route's screen, and its closing callback does nothing.
        RecordDialogHost::show(navigator->topRoute()->screen(), new DesktopAddExcel(record), std::nullopt, [] {});
        return navigator;
    };
    const auto prepared = [prepare](QWidget *screen) {
        auto *frame = screen->findChild<RecordDialogFrame *>();
        // prepare runs only when the frame is found; qobject_cast gives null if the content is not
        // a DesktopAddExcel.
        if (prepare && frame)
            prepare(qobject_cast<DesktopAddExcel *>(frame->content()));
    };
    return {name, excelWindow, make, prepared, 600};
}

} // namespace

QList<ScreenShot> excelScreens()
{
    // Several shots share the same sheet and differ only in their prepare step.
    QList<ScreenShot> shots;
    shots.append(editorShot(QStringLiteral("excel-editor"), sheet));
    shots.append(editorShot(QStringLiteral("excel-editor-unreadable"), QByteArray("Patient|text\n\xff\xfe\n")));
    shots.append(editorShot(QStringLiteral("excel-add-column"), sheet, [](DesktopExcelViewer *editor) {
        editor->topBar()->addColumnButton()->click();
    }));
    shots.append(editorShot(QStringLiteral("excel-leave-failed"), sheet, [](DesktopExcelViewer *editor) {
        // A folder where the file goes: the save on leaving fails.
        QDir().mkpath(excelServices->localPath(editor->folderId() + QStringLiteral("/data.csv.part")));
        // The loaded file is moved aside to data.csv.read first, so the name is free when the
        // folder made at data.csv.part is renamed onto it.
        QFile::rename(excelServices->localPath(editor->folderId() + QStringLiteral("/data.csv")),
                      excelServices->localPath(editor->folderId() + QStringLiteral("/data.csv.read")));
        QDir().rename(excelServices->localPath(editor->folderId() + QStringLiteral("/data.csv.part")),
                      excelServices->localPath(editor->folderId() + QStringLiteral("/data.csv")));
        editor->topBar()->backButton()->click();
    }));
    shots.append(editorShot(QStringLiteral("excel-duplicate"), sheet, [](DesktopExcelViewer *editor) {
        editor->topBar()->duplicateButton()->click();
    }));
    // The duplicate dialog is looked for in the window for up to 2 s; if it never appears the shot
    // stays as it is. The new title is the original name padded with spaces.
    shots.append(editorShot(QStringLiteral("excel-duplicate-same-title"), sheet, [](DesktopExcelViewer *editor) {
        editor->topBar()->duplicateButton()->click();
        DuplicateSpreadsheetDialog *dialog = nullptr;
        (void)QTest::qWaitFor([&] { return (dialog = editor->window()->findChild<DuplicateSpreadsheetDialog *>()); }, 2000);
        if (!dialog)
            return;
        dialog->structureAndDataTile()->click();
        dialog->titleField()->setText(QStringLiteral(" Wound care "));
        dialog->createButton()->click();
    }));
    shots.append(pictureShot(QStringLiteral("excel-picture-cells")));
    // (0,1) is Anna Lopez's picture cell and (3,1) David Okafor's "not a picture" text.
    shots.append(pictureShot(QStringLiteral("excel-image-options"),
                             [](DesktopExcelViewer *editor) { editor->_showImageOptionsDialog(0, 1); }));
    shots.append(pictureShot(QStringLiteral("excel-image-url"),
                             [](DesktopExcelViewer *editor) { editor->_showImageUrlDialog(3, 1); }));
    shots.append(pictureShot(QStringLiteral("excel-image-preview"), [](DesktopExcelViewer *editor) {
        editor->_showImagePreview(editor->model().text(0, 1), 0, 1);
    }));
    shots.append(pictureShot(QStringLiteral("excel-image-preview-failed"), [](DesktopExcelViewer *editor) {
        editor->_showImagePreview(editor->model().text(3, 1), 3, 1);
    }));
    shots.append(dialogShot(QStringLiteral("add-spreadsheet"), false));
    // A title is typed, a column added and the sheet saved, so the dialog shows whatever messages
    // that save produces.
    shots.append(dialogShot(QStringLiteral("add-spreadsheet-messages"), false, [](DesktopAddExcel *dialog) {
        dialog->titleField()->setText(QStringLiteral("Vitals"));
        dialog->addColumn();
        dialog->saveSpreadsheet();
    }));
    shots.append(dialogShot(QStringLiteral("edit-spreadsheet"), true));
    return shots;
}

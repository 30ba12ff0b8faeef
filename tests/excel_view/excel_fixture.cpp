/*
 * Builds the shared setup for the spreadsheet tests on top of HomeServices. A blank page is pushed
 * first, so every editor opens above it and closing one shows the page again. storedSheet reads
 * the fake server or the local disk, depending on the backend. openEditor waits for the read to
 * end, and the toast and snack-bar readers report what the window shows.
 */
#include "excel_view/excel_fixture.h"

#include "controller/sheet_document.h"
#include "framework/page_route.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/snack_bar.h"
#include "widgets/toast.h"

#include <QFile>

ExcelFixture::ExcelFixture()
{
    // The page is the route waitClosed waits to see on top again. processEvents lets the push take
    // effect before any test starts.
    page = new QWidget;
    (void)window.navigator->push(new PageRoute(page));
    QCoreApplication::processEvents();
}

QString ExcelFixture::folderOf(const QString &name) const
{
    // With a doctorId of 42, "Doses" gives "42/Doses".
    return QString::number(doctorId) + QLatin1Char('/') + name;
}

std::optional<QByteArray> ExcelFixture::storedSheet(StorageBackend backend, const QString &folder) const
{
    const QString path = folder + QStringLiteral("/data.csv");
    // The cloud reads the fake server's object and the device reads the file under localPath.
    // Either gives nothing when the file is absent, and the device also gives nothing when the
    // file cannot be opened.
    if (backend == StorageBackend::cloud) {
        const std::optional<FakeStorageServer::Object> object = storage.object(path.toStdString());
        if (!object)
            return std::nullopt;
        return QByteArray::fromStdString(object->bytes);
    }
    QFile file(localPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void ExcelFixture::putSheet(StorageBackend backend, const QString &folder, const QByteArray &bytes)
{
    put(backend, folder + QStringLiteral("/data.csv"), bytes, "text/csv");
}

DesktopExcelViewer *ExcelFixture::openEditor(const QString &title, const Json &columns)
{
    auto *editor = new DesktopExcelViewer(title, folderOf(title), columns);
    (void)window.navigator->push(new PageRoute(editor));
    // A read still running after 10 seconds records a failure, but the editor is still returned.
    EXPECT_TRUE(QTest::qWaitFor(
        [editor] { return editor->document().loadState() != SheetDocument::LoadState::Loading; }, 10000));
    QCoreApplication::processEvents();
    return editor;
}

bool ExcelFixture::waitClosed()
{
    return QTest::qWaitFor([this] { return topScreen() == page; }, 10000);
}

QWidget *ExcelFixture::topScreen() const
{
    Route *top = window.navigator->topRoute();
    return top ? top->screen() : nullptr;
}

QStringList ExcelFixture::toastTexts() const
{
    QStringList texts;
    // Messages are trimmed, so tests compare them without surrounding whitespace.
    for (const Toast *toast : window.overlay->findChildren<Toast *>())
        texts.append(toast->content().message.trimmed());
    return texts;
}

QString ExcelFixture::snackBarText() const
{
    const SnackBar *bar = SnackBar::current(page);
    return bar ? bar->text() : QString();
}

std::optional<SnackBar::Kind> ExcelFixture::snackBarKind() const
{
    const SnackBar *bar = SnackBar::current(page);
    return bar ? std::optional<SnackBar::Kind>(bar->kind()) : std::nullopt;
}

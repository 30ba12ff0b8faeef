#pragma once

#include "support/home_services.h"
#include "support/test_window.h"
#include "widgets/snack_bar.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

class ConfirmDialog;
class DesktopExcelViewer;

// The signed-in services over the fake servers, a shown window with a page
// beneath, and what the spreadsheet tests look at.
class ExcelFixture : public HomeServices {
public:
    ExcelFixture();

    // "<doctor id>/<name>".
    QString folderOf(const QString &name) const;
    // The stored "data.csv" of the folder on the backend; nothing without.
    std::optional<QByteArray> storedSheet(StorageBackend backend, const QString &folder) const;
    void putSheet(StorageBackend backend, const QString &folder, const QByteArray &bytes);

    // Pushes the editor over the page and waits until its read has ended.
    DesktopExcelViewer *openEditor(const QString &title, const Json &columns = Json::array());
    // True once the editor has left and the page shows again.
    bool waitClosed();
    // The screen of the top route, or nothing.
    QWidget *topScreen() const;
    template<class Screen>
    Screen *waitForTop(int timeoutMs = 5000) const;
    QStringList toastTexts() const;
    QString snackBarText() const;
    // The kind of the bar shown now; nothing without one.
    std::optional<SnackBar::Kind> snackBarKind() const;

    QWidget *page = nullptr;
    TestWindow window{QSize(1280, 860)};
};

class ExcelBackendTest : public ExcelFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
};

class ExcelTest : public ExcelFixture, public ::testing::Test {};

#include "framework/navigator.h"
#include "framework/route.h"

template<class Screen>
Screen *ExcelFixture::waitForTop(int timeoutMs) const
{
    Screen *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = qobject_cast<Screen *>(topScreen())) != nullptr; }, timeoutMs);
    return found;
}

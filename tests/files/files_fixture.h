#pragma once

#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"
#include "support/home_services.h"
#include "support/test_window.h"
#include "view/details/modern_file_card.h"
#include "widgets/window_snack_bar_sink.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DesktopPatientsDetailsFiles;

// The files page of the sub-folder "<doctor>/Anna/Scans" in a shown window,
// over a real DriveProvider on the fake cloud servers or a temporary device
// root, with scripted file dialogs, a recording opener and the storage
// engine's snack bars in the window's queue.
class FilesTest : public HomeServices, public ::testing::Test {
protected:
    FilesTest();

    QString record() const;
    QString folder() const;
    QString filePath(const QString &name) const;
    // Stores a document in the sub-folder on the active backend.
    void putFile(const QString &name, const QByteArray &bytes = QByteArrayLiteral("bytes"));
    bool isStored(const QString &name) const;
    // A file outside the tree, e.g. one the user picks or saves to.
    QString outsidePath(const QString &name) const;
    // Opens the sub-folder as the folders page does, shows the files page
    // and waits for the first listing.
    DesktopPatientsDetailsFiles *showPage();
    // Waits for the page to show the current listing again.
    void waitForListing(DesktopPatientsDetailsFiles *page);
    QStringList rowNames(DesktopPatientsDetailsFiles *page) const;
    int rowOf(DesktopPatientsDetailsFiles *page, const QString &name) const;

    template <class T>
    T *topScreenAs() const
    {
        T *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (screen = qobject_cast<T *>(topScreen())) != nullptr; }, 5000));
        return screen;
    }
    QWidget *topScreen() const;
    void click(QWidget *widget);
    void clickBar(DesktopPatientsDetailsFiles *page, QWidget *button);
    void clickRow(DesktopPatientsDetailsFiles *page, int row, ModernFileCard::Target target);
    // Every snack bar shown and queued, in order; they are dismissed.
    QStringList takeSnackBars();
    QStringList toastMessages() const;

    StorageBackend backend = StorageBackend::cloud;
    FakeFileDialogs fileDialogs;
    FakeFileOpener opener;
    WindowSnackBarSink snackBars;
    QTemporaryDir outside;
    TestWindow window{QSize(1280, 820)};
};

class FilesOnBackend : public FilesTest, public ::testing::WithParamInterface<StorageBackend> {
protected:
    void SetUp() override
    {
        backend = GetParam();
        useBackend(backend);
    }
};

#pragma once

#include "controller/differing_files.h"
#include "support/fake_file_dialogs.h"
#include "support/home_services.h"
#include "support/test_window.h"
#include "view/details/modern_folder_card.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <gtest/gtest.h>

class DesktopPatientsDetailsFolder;

// Every file under `root`, by its path below it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &root);
// The question of a folder download that must find no file that differs:
// asked, it fails the test and cancels.
DifferingFilesQuestion notAsked();

// The folders page of one record ("<doctor>/Anna") in a shown window, over
// a real DriveProvider on the fake cloud servers or a temporary device root,
// with scripted file dialogs.
class FoldersTest : public HomeServices, public ::testing::Test {
protected:
    FoldersTest();

    // The device backend of a provider whose device root cannot be made.
    void useDeviceWithoutRoot();
    QString record() const;
    QString folderPath(const QString &name) const;
    // Makes a sub-folder of the record through the storage engine.
    void makeFolder(const QString &name, const QString &colour = QStringLiteral("#8f8f8f"),
                    const QDateTime &date = QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    // Opens the record as the home page does, shows its folders page and
    // waits for the first listing.
    DesktopPatientsDetailsFolder *showPage();
    // The screen of the top route once it is `T`; fails otherwise.
    template <class T>
    T *topScreenAs() const
    {
        T *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (screen = qobject_cast<T *>(topScreen())) != nullptr; }, 5000));
        return screen;
    }
    QWidget *topScreen() const;
    // Clicks the centre of `widget`.
    void click(QWidget *widget);
    // Clicks a button of the page's selection bar once it has unfolded.
    void clickBar(DesktopPatientsDetailsFolder *page, QWidget *button);
    // Clicks a part of a row of the page's list.
    void clickRow(DesktopPatientsDetailsFolder *page, int row, ModernFolderCard::Target target);
    // The listings of the record's folders the cloud has answered.
    int cloudListings() const;
    // The text of the snack bar shown now, "" when none.
    QString snackBarText() const;
    // The messages of the toasts shown now.
    QStringList toastMessages() const;
    // Whether the record's sub-folder `name` is stored on `backend`, and the
    // colour stored for it there.
    bool folderExists(StorageBackend backend, const QString &name) const;
    QString storedColour(StorageBackend backend, const QString &name) const;
    // Waits for the page to show rows or its empty state again.
    void waitForListing(DesktopPatientsDetailsFolder *page);

    FakeFileDialogs fileDialogs;
    TestWindow window{QSize(1280, 820)};
};

// The same over each backend.
class FoldersOnBackend : public FoldersTest, public ::testing::WithParamInterface<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
};

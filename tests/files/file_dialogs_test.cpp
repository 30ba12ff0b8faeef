/*
 * Tests the delete-file dialog against a fake cloud storage server. Each dialog is pushed as a
 * route whose scrim taps are ignored, and the returned Awaited reports when it closes and with
 * what result. The number of deletes sent is counted from the DELETE requests the storage fake
 * recorded.
 */
#include "files/files_fixture.h"

#include "framework/dialog_route.h"
#include "view/details/delete_file.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class DeleteFileDialog : public FilesTest {
protected:
    // Every test here runs against the cloud backend.
    void SetUp() override { useBackend(StorageBackend::cloud); }

    Awaited show(DeleteFile *dialog)
    {
        // With scrim taps ignored, only the dialog's buttons can close it.
        return Awaited(window.navigator->push(new DialogRoute(dialog, DialogRoute::ScrimTap::Ignored)));
    }

    int deletes() const
    {
        int count = 0;
        for (const RecordedRequest &request : storage.requests())
            count += request.method == "DELETE" ? 1 : 0;
        return count;
    }
};

TEST_F(DeleteFileDialog, ABlankPathClosesWithoutAResultAndDeletesNothing)
{
    // A path of only whitespace counts as blank.
    auto *dialog = new DeleteFile(QStringLiteral("scan.pdf"), QStringLiteral("  \t"));
    const Awaited closed = show(dialog);
    click(topScreenAs<DeleteFile>()->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.done(); }, 5000));
    EXPECT_FALSE(closed.result().isValid());
    EXPECT_EQ(deletes(), 0);
}

TEST_F(DeleteFileDialog, WhileDeletingNothingIsPressedAndAFailureClosesWithItsText)
{
    putFile(QStringLiteral("scan.pdf"));
    // hold keeps the DELETE waiting on the server until releaseHeld, so the dialog can be checked
    // while it is still loading.
    storage.addFault({.method = "DELETE", .pathPattern = objectPattern(filePath("scan.pdf").toStdString()),
                      .hold = true, .status = 500, .body = R"({"error":{"code":500,"message":"backend error"}})"});
    auto *dialog = new DeleteFile(QStringLiteral("scan.pdf"), filePath(QStringLiteral("scan.pdf")));
    const Awaited closed = show(dialog);
    click(topScreenAs<DeleteFile>()->actionButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage.heldCount() == 1; }, 5000));
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->actionButton()->isEnabled());
    (void)dialog->_delete();
    EXPECT_FALSE(closed.done());

    // A second delete would be counted below, once the dialog has closed.
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.done(); }, 10000));
    EXPECT_EQ(closed.result().typeId(), QMetaType::QString);
    EXPECT_FALSE(closed.result().toString().isEmpty());
    EXPECT_EQ(deletes(), 1);
    // The failed delete left the file in storage.
    EXPECT_TRUE(isStored(QStringLiteral("scan.pdf")));
}

} // namespace

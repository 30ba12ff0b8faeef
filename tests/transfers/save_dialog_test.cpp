/*
 * Checks, on both storage backends, that a download whose save dialog cannot be shown ends as a
 * failed outcome carrying an exception message. It also shows exactly one failure snack bar built
 * from that message, opens nothing and leaves the drive not loading.
 */
#include "transfers/transfers_fixture.h"

#include <QObject>

namespace {

using SaveDialogFailure = BackendTest;

// A save dialog that cannot be shown is a failed download the user is told
// about, not a cancel.
TEST_P(SaveDialogFailure, EndsAsAFailedDownloadWithAMessage)
{
    const QString path = QStringLiteral("42/Anna/Scans/report.pdf");
    put(backend(), path, "%PDF");
    // The scripted dialog fails with its own reason, yet the expected failure text is the engine's
    // fixed message, so that reason never reaches the user.
    dialogs.fail(QStringLiteral("no portal"));
    QObject page;

    const FileTransfers::DownloadOutcome outcome = runTask(drive->downloadFile(&page, QStringLiteral("report.pdf"), path));

    EXPECT_EQ(outcome.status, FileTransfers::DownloadStatus::failed);
    EXPECT_EQ(outcome.failure, QStringLiteral("Exception: The save dialog could not be opened."));
    ASSERT_EQ(snackBars.shown.size(), 1);
    EXPECT_EQ(snackBars.shown[0].text, QStringLiteral("Download failed: ") + outcome.failure);
    EXPECT_EQ(snackBars.shown[0].tone, SnackBarSink::Tone::failure);
    EXPECT_TRUE(opener.openedPaths().isEmpty());
    EXPECT_FALSE(drive->isLoading());
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveDialogFailure, ::testing::Values(StorageBackend::cloud, StorageBackend::device),
                         backendName);

} // namespace

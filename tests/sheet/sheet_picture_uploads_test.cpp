/*
 * Tests SheetPictureUploads, which stores a picture for one image cell through a storage coroutine
 * passed in and writes the returned address into that cell. Each storage call parks on a Gate
 * until the test answers it, and the answer resumes the call from the event loop. The tests thus
 * decide exactly when an upload ends, while object names read the clock from the fixture's now.
 * The cases follow the progress shown in 5% steps and held at 90%, and completion turning back to
 * idle. They also cover failure notices, cells that move or vanish during an upload, object names,
 * and an uploads object destroyed before its answer.
 */
#include "controller/sheet_picture_uploads.h"
#include "model/sheet/sheet_model.h"
#include "support/qstring_printer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace {

using Status = SheetPictureUploads::Status;

// Where a held storage call waits; opening it resumes the call from the
// event loop.
struct Gate {
    // The suspended call; null until it awaits, and null again once resumed.
    std::coroutine_handle<> waiter;
    bool open = false;
    // What the call returns: an address, or nothing for a failed store.
    std::optional<QString> answer;

    void release(std::optional<QString> address)
    {
        answer = std::move(address);
        open = true;
        // Resuming from a zero timer runs the call from the event loop that qWaitFor spins, not
        // inside the test's answer(). Exchanging the handle for null first means a second timer
        // cannot resume it again.
        QTimer::singleShot(0, [this] {
            if (waiter)
                std::exchange(waiter, nullptr).resume();
        });
    }
};

struct GateAwaiter {
    std::shared_ptr<Gate> gate;
    // Always suspends, even if the gate was already opened.
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiter = handle; }
    void await_resume() const {}
};

// The storage stand-in: every call waits until the test answers it.
class HeldStorage {
public:
    struct Call {
        QString storagePath;
        QString localFile;
        std::shared_ptr<Gate> gate;
    };

    SheetPictureUploads::StoreImage store()
    {
        // Calls are recorded in start order, so the index given to answer() is the order in which
        // uploads began.
        return [this](QString storagePath, QString localFile) -> QCoro::Task<std::optional<QString>> {
            auto gate = std::make_shared<Gate>();
            calls.push_back({storagePath, localFile, gate});
            // Named: a temporary awaiter is destroyed twice by g++ 12.
            GateAwaiter held{gate};
            co_await held;
            co_return gate->answer;
        };
    }

    void answer(size_t call, std::optional<QString> address)
    {
        // at() throws for an index no call has reached.
        calls.at(call).gate->release(std::move(address));
    }

    std::vector<Call> calls;
};

// A 3 × 2 sheet whose second column holds pictures, and its uploads under
// the folder "7/Sheet".
class SheetPictureUploadsTest : public ::testing::Test {
protected:
    SheetPictureUploadsTest()
    {
        sheet.setContent({{{"Name", ColumnType::text}, {"Photo", ColumnType::image}},
                          {{"a", "https://old/1.jpg"}, {"b", ""}, {"c", ""}}});
        // The clock lambda reads now at each use, so a test can move time between calls.
        uploads = std::make_unique<SheetPictureUploads>(sheet, QStringLiteral("7/Sheet"), storage.store(), nullptr,
                                                        [this] { return now; });
        QObject::connect(uploads.get(), &SheetPictureUploads::notice, [this](const QString &text) { notices.append(text); });
        // The status is read at each cellChanged, giving the sequence of states each cell showed.
        QObject::connect(uploads.get(), &SheetPictureUploads::cellChanged, [this](quint64 rowId, quint64 columnId) {
            changes.append({rowId, columnId, uploads->status(rowId, columnId)});
        });
    }

    // The upload's result is dropped; the tests follow it only through status, signals and storage
    // calls.
    void start(int row, int column, const QString &file = QStringLiteral("/tmp/pic.png"))
    {
        (void)uploads->upload(sheet.rowId(row), sheet.columnId(column), file);
    }
    SheetPictureUploads::CellUploadStatus statusAt(int row, int column) const
    {
        return uploads->status(sheet.rowId(row), sheet.columnId(column));
    }
    // The percentages one cell went through, as shown.
    QStringList percentsOf(quint64 rowId, quint64 columnId) const
    {
        QStringList shown;
        for (const Change &change : changes) {
            // Only uploading states count, with progress rounded to whole percent: 0.15 shows as
            // "15".
            if (change.rowId == rowId && change.columnId == columnId && change.status.status == Status::uploading)
                shown.append(QString::number(qRound(change.status.progress * 100)));
        }
        return shown;
    }

    struct Change {
        quint64 rowId;
        quint64 columnId;
        SheetPictureUploads::CellUploadStatus status;
    };

    SheetModel sheet;
    HeldStorage storage;
    // A fixed millisecond clock value; object names are built from it.
    qint64 now = 1'700'000'000'000;
    std::unique_ptr<SheetPictureUploads> uploads;
    QStringList notices;
    QList<Change> changes;
};

TEST_F(SheetPictureUploadsTest, AnAnswerWithinTheFirstTickGoesFromZeroStraightToCompletedThenIdle)
{
    // The storage path is the folder, then "/images/", then "img_" and the clock value with
    // ".jpg".
    start(1, 1, QStringLiteral("/tmp/scan.png"));
    ASSERT_EQ(storage.calls.size(), 1u);
    // A PNG is stored under a ".jpg" name all the same.
    EXPECT_EQ(storage.calls[0].storagePath, QStringLiteral("7/Sheet/images/img_1700000000000.jpg"));
    EXPECT_EQ(storage.calls[0].localFile, QStringLiteral("/tmp/scan.png"));
    EXPECT_TRUE(uploads->hasUploadsRunning());
    storage.answer(0, QStringLiteral("https://stored/img.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(1, 1).status == Status::completed; }, 10000));

    // Answered before the first tick, the cell shows 0 and then 100 with nothing between.
    EXPECT_EQ(percentsOf(sheet.rowId(1), sheet.columnId(1)), QStringList({"0", "100"}));
    EXPECT_EQ(statusAt(1, 1).progress, 1.0);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("https://stored/img.jpg"));
    EXPECT_FALSE(uploads->hasUploadsRunning());
    EXPECT_TRUE(notices.isEmpty());
    // Completed turns into idle on its own later, and the address stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusAt(1, 1).status == Status::idle; }, 10000));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("https://stored/img.jpg"));
}

TEST_F(SheetPictureUploadsTest, TwoUploadsClimbOnTheirOwnHoldAtNinetyAndAFailureKeepsTheOldAddress)
{
    start(0, 1);
    // Three steps ahead: the first has ticked on well past 90% by the time
    // the second gets there, had it not stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(0, 1).progress >= 0.15 - 1e-9; }, 10000));
    // The clock has not moved, so the second name is the first plus one millisecond.
    start(2, 1);
    ASSERT_EQ(storage.calls.size(), 2u);
    EXPECT_NE(storage.calls[0].storagePath, storage.calls[1].storagePath);

    // Held: 90% after 1.8 s, and no further.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(2, 1).progress >= 0.9 - 1e-9; }, 10000));
    // Though it started earlier, the first upload stops at 0.9 too.
    EXPECT_NEAR(statusAt(0, 1).progress, 0.9, 1e-9);
    EXPECT_NEAR(statusAt(2, 1).progress, 0.9, 1e-9);
    QStringList steps;
    // 0, 5, … 90: nineteen steps each cell must show, in order.
    for (int percent = 0; percent <= 90; percent += 5)
        steps.append(QString::number(percent));
    EXPECT_EQ(percentsOf(sheet.rowId(0), sheet.columnId(1)), steps);
    EXPECT_EQ(percentsOf(sheet.rowId(2), sheet.columnId(1)), steps);

    // Nothing for an address means failure. The cell keeps its old address, and failedMessage is
    // the one notice.
    storage.answer(0, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(0, 1).status == Status::failed; }, 10000));
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("https://old/1.jpg"));
    EXPECT_EQ(notices, QStringList({SheetPictureUploads::failedMessage}));
    // The other upload runs on.
    EXPECT_EQ(statusAt(2, 1).status, Status::uploading);
    EXPECT_TRUE(uploads->hasUploadsRunning());

    storage.answer(1, QStringLiteral("https://stored/second.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(2, 1).status == Status::completed; }, 10000));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("https://stored/second.jpg"));
    EXPECT_EQ(statusAt(0, 1).status, Status::failed);
}

TEST_F(SheetPictureUploadsTest, TheAddressFollowsItsCellThroughInsertedRowsAndRemovedColumns)
{
    start(1, 1);
    const quint64 rowId = sheet.rowId(1);
    const quint64 columnId = sheet.columnId(1);
    // The inserted row moves the target from row 1 to row 2, and the removed column moves Photo
    // from column 1 to 0. The answer must land by ids at (2, 0).
    sheet.insertRowAt(0);
    sheet.removeColumnAt(0);
    storage.answer(0, QStringLiteral("https://stored/moved.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads->status(rowId, columnId).status == Status::completed; }, 10000));

    EXPECT_EQ(sheet.rowOf(rowId), 2);
    EXPECT_EQ(sheet.columnOf(columnId), 0);
    EXPECT_EQ(sheet.content().rows, QList<QStringList>({{""}, {"https://old/1.jpg"}, {"https://stored/moved.jpg"}, {""}}));
    EXPECT_EQ(statusAt(2, 0).status, Status::completed);
    // Row 1 now holds the old first row, whose picture cell had no upload.
    EXPECT_EQ(statusAt(1, 0).status, Status::idle);
}

TEST_F(SheetPictureUploadsTest, ACellRemovedDuringItsUploadDropsTheAddress)
{
    for (const bool removeRow : {true, false}) {
        SCOPED_TRACE(removeRow ? "row removed" : "column removed");
        sheet.setContent({{{"Photo", ColumnType::image}, {"More", ColumnType::image}}, {{"x", "y"}, {"z", "w"}}});
        // Cleared so that call index 0 is this pass's upload.
        storage.calls.clear();
        notices.clear();
        start(0, 0);
        const quint64 rowId = sheet.rowId(0);
        const quint64 columnId = sheet.columnId(0);
        if (removeRow)
            sheet.removeRowAt(0);
        else
            sheet.removeColumnAt(0);
        // Taken after the removal, so the answer must change nothing. This case reports
        // errorMessage, not the failedMessage of a failed store.
        const SheetContent before = sheet.content();
        storage.answer(0, QStringLiteral("https://stored/lost.jpg"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return uploads->status(rowId, columnId).status == Status::failed; }, 10000));
        EXPECT_EQ(sheet.content().rows, before.rows);
        EXPECT_EQ(notices, QStringList({SheetPictureUploads::errorMessage}));
        EXPECT_FALSE(uploads->hasUploadsRunning());
    }
}

TEST_F(SheetPictureUploadsTest, NamesNeverRepeatWithinAMillisecond)
{
    // While the clock stands still, each name is the previous one plus one.
    EXPECT_EQ(uploads->nextObjectName(), QStringLiteral("img_1700000000000.jpg"));
    EXPECT_EQ(uploads->nextObjectName(), QStringLiteral("img_1700000000001.jpg"));
    EXPECT_EQ(uploads->nextObjectName(), QStringLiteral("img_1700000000002.jpg"));
    now += 10;
    // A clock ahead of the last name is used as it is.
    EXPECT_EQ(uploads->nextObjectName(), QStringLiteral("img_1700000000010.jpg"));
    // A clock set back does not bring old names back.
    now -= 1000;
    // A clock set back gives the last name plus one.
    EXPECT_EQ(uploads->nextObjectName(), QStringLiteral("img_1700000000011.jpg"));
}

TEST_F(SheetPictureUploadsTest, ASecondUploadForAnUploadingCellIsIgnored)
{
    start(1, 1);
    // The second start for the same cell reaches no storage call.
    start(1, 1);
    EXPECT_EQ(storage.calls.size(), 1u);
    storage.answer(0, QStringLiteral("https://stored/once.jpg"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusAt(1, 1).status == Status::completed; }, 10000));
}

TEST_F(SheetPictureUploadsTest, AnAnswerAfterTheEditorClosedWritesNothing)
{
    start(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusAt(1, 1).progress > 0; }, 10000));
    // Destroying the uploads object while its storage call is held.
    uploads.reset();
    const SheetContent before = sheet.content();
    storage.answer(0, QStringLiteral("https://stored/late.jpg"));
    // The call resumes, and runs to its end, once the gate lets it through.
    const std::shared_ptr<Gate> gate = storage.calls[0].gate;
    // A null waiter means the call was resumed; only then can the sheet and notices be checked for
    // no late write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate->waiter; }, 10000));
    EXPECT_EQ(sheet.content().rows, before.rows);
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace

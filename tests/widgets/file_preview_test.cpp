/*
 * Tests pickSaveLocationSafe against FakeFileDialogs. A parameterised suite checks that whatever
 * name is suggested, only its last path part is offered to the save dialog, and that the path the
 * dialog answers comes back unchanged. Two further tests cover the other outcomes. A cancel gives
 * an empty optional. A failing dialog throws an AppException and logs exactly one line, captured
 * through a temporary message handler. It also leaves the documents folder as it was.
 */
#include "support/fake_file_dialogs.h"
#include "support/run_task.h"
#include "utils/app_exception.h"
#include "widgets/file_preview.h"

#include <QCoroTask>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// One case: the test's name, the name handed to pickSaveLocationSafe, and the text the dialog must
// be given as its proposal.
struct NameCase {
    const char *name;
    QString suggested;
    QString proposed;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}


class BaseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BaseNameTest, TheDialogIsOfferedTheBaseNameOnly)
{
    FakeFileDialogs dialogs;
    dialogs.answer({QStringLiteral("/home/doc/chosen.pdf")});
    const auto path = QCoro::waitFor(pickSaveLocationSafe(dialogs, GetParam().suggested));
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls().first().kind, FakeFileDialogs::Kind::SaveLocation);
    EXPECT_EQ(dialogs.calls().first().text, GetParam().proposed);
    EXPECT_EQ(path.value_or(QString()), "/home/doc/chosen.pdf");
}

// Backslashes count as separators too, so "a\\b\\c.txt" offers "c.txt"; a bare ".." or a name
// ending in a slash leaves no base name, and the dialog is offered an empty text.
INSTANTIATE_TEST_SUITE_P(, BaseNameTest,
                         ::testing::Values(NameCase{"Plain", "scan 1.pdf", "scan 1.pdf"},
                                           NameCase{"UpTheTree", "../../.bashrc", ".bashrc"},
                                           NameCase{"Absolute", "/etc/passwd", "passwd"},
                                           NameCase{"Backslashes", "a\\b\\c.txt", "c.txt"},
                                           NameCase{"DotDot", "..", ""},
                                           NameCase{"Folder", "images/", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// Filled by capture while it is installed; cleared before each use because it lives for the whole
// run.
QStringList consoleLines;

// Records every message's text, whatever its type or source.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    consoleLines << message;
}

TEST(PickSaveLocationSafeTest, CancellingGivesNothing)
{
    FakeFileDialogs dialogs;
    dialogs.cancel();
    EXPECT_FALSE(QCoro::waitFor(pickSaveLocationSafe(dialogs, QStringLiteral("x.pdf"))).has_value());
}

TEST(PickSaveLocationSafeTest, AFailingDialogFailsInsteadOfLookingLikeACancelOrGuessingAPath)
{
    FakeFileDialogs dialogs;
    dialogs.fail(QStringLiteral("no portal"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Taken before the call so the last check holds whether or not an x.pdf was already there: the
    // failure must neither create nor remove it.
    const bool existedBefore = QFileInfo::exists(QDir(documents).filePath(QStringLiteral("x.pdf")));

    consoleLines.clear();
    // Restored straight after the awaited call, so only that call's messages are captured.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const AppException failure = awaitFailure<AppException>(pickSaveLocationSafe(dialogs, QStringLiteral("x.pdf")));
    qInstallMessageHandler(previous);

    EXPECT_STREQ(failure.what(), "Exception: The save dialog could not be opened.");
    EXPECT_EQ(consoleLines, QStringList({"pickSaveLocationSafe error: no portal"}));
    EXPECT_EQ(QFileInfo::exists(QDir(documents).filePath(QStringLiteral("x.pdf"))), existedBefore);
}

} // namespace

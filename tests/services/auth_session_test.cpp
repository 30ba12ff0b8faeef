/*
 * Exercises AuthSession::handleUnauthorized on top of the session fixture, which provides the
 * preferences file and the fake navigator. A call removes the four sign-in keys from the saved
 * preferences, keeps the other settings, and shows the sign-in screen. The screen stays up until
 * the navigator's leave() resumes the first call's task. While it is up, further calls neither
 * show it again nor touch preferences. If showing the screen or saving the preferences fails, the
 * call still completes without an exception and logs one line.
 */
#include "services/session_fixture.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>

namespace {

// These keys must be gone after an unauthorized response; the sync path and offline mode keys set
// in SetUp must survive it.
const QStringList signInKeys{QStringLiteral("doctorId"), QStringLiteral("logged_in"), QStringLiteral("userName"),
                             QStringLiteral("userProfile")};

class AuthSessionTest : public SessionFixture {
protected:
    // Writes both the sign-in keys and two unrelated settings, so the tests can tell a targeted
    // removal from a wiped file.
    void SetUp() override
    {
        SessionFixture::SetUp();
        prefs().setInt(QStringLiteral("doctorId"), 42);
        prefs().setBool(QStringLiteral("logged_in"), true);
        prefs().setString(QStringLiteral("userName"), QStringLiteral("dr.who"));
        prefs().setString(QStringLiteral("userProfile"), QStringLiteral("{}"));
        prefs().setString(QStringLiteral("cloud_sync_path"), QStringLiteral("/home/dr/sync"));
        prefs().setBool(QStringLiteral("desktop_offline_mode"), true);
    }

    void expectSignInPreferencesRemoved()
    {
        // Reopens the file from disk, so the check covers what was saved rather than any state
        // held in memory.
        const Preferences reopened(prefsPath());
        for (const QString &key : signInKeys)
            EXPECT_FALSE(reopened.contains(key)) << key.toStdString();
        EXPECT_EQ(reopened.getString(QStringLiteral("cloud_sync_path")), QStringLiteral("/home/dr/sync"));
        EXPECT_EQ(reopened.getBool(QStringLiteral("desktop_offline_mode")), true);
    }
};

TEST_F(AuthSessionTest, ABurstShowsTheSignInScreenOnceUntilItLeaves)
{
    // The first call shows the screen and stays suspended until leave(). The two calls after it
    // find handling already in progress.
    QCoro::Task<> first = AuthSession::handleUnauthorized();
    QCoro::Task<> second = AuthSession::handleUnauthorized();
    QCoro::Task<> third = AuthSession::handleUnauthorized();

    EXPECT_EQ(navigator.timesShown(), 1);
    EXPECT_TRUE(AuthSession::isHandlingUnauthorized());
    expectSignInPreferencesRemoved();

    // While the screen shows, a further 401 changes nothing.
    prefs().setInt(QStringLiteral("doctorId"), 43);
    exceptionOf(AuthSession::handleUnauthorized());
    EXPECT_EQ(navigator.timesShown(), 1);
    // The key written after the removal is still 43, which shows this further call cleared
    // nothing.
    EXPECT_EQ(prefs().getInt(QStringLiteral("doctorId")), 43);

    // leave() emits left, which resumes the first task so that it finishes without an exception.
    navigator.leave();
    EXPECT_FALSE(exceptionOf(std::move(first)));
    EXPECT_FALSE(AuthSession::isHandlingUnauthorized());

    // After a sign-in from that screen the next 401 shows it again.
    QCoro::Task<> later = AuthSession::handleUnauthorized();
    EXPECT_EQ(navigator.timesShown(), 2);
    // The new call cleared the sign-in keys again before showing the screen.
    EXPECT_FALSE(prefs().contains(QStringLiteral("doctorId")));
    navigator.leave();
    EXPECT_FALSE(exceptionOf(std::move(later)));
}

TEST_F(AuthSessionTest, WithoutANavigatorOnlyThePreferencesGo)
{
    // With the key cleared there is no navigator to show the screen, so the call just removes the
    // preferences and finishes.
    AuthSession::navigatorKey.clear();
    EXPECT_FALSE(exceptionOf(AuthSession::handleUnauthorized()));
    EXPECT_FALSE(AuthSession::isHandlingUnauthorized());
    expectSignInPreferencesRemoved();
}

TEST_F(AuthSessionTest, AFailingNavigatorEndsTheRunAndIsLogged)
{
    // The next show throws; handleUnauthorized swallows it, resets its in-progress state, and logs
    // one line.
    navigator.failNextShow();
    const LogCapture log;
    EXPECT_FALSE(exceptionOf(AuthSession::handleUnauthorized()));
    EXPECT_FALSE(AuthSession::isHandlingUnauthorized());
    EXPECT_EQ(log.linesContaining(QStringLiteral("Ending the session failed")).size(), 1);

    QCoro::Task<> retry = AuthSession::handleUnauthorized();
    // The count is 1 because the failed show threw before it counted, so only this retry was
    // counted.
    EXPECT_EQ(navigator.timesShown(), 1);
    navigator.leave();
    exceptionOf(std::move(retry));
}

TEST_F(AuthSessionTest, AnUnwritablePreferencesFileEndsTheRunAndIsLogged)
{
    // The folder of the file turns into a file: every later save fails.
    const QString config = QFileInfo(prefsPath()).absolutePath();
    // The config folder is replaced by a plain file of the same path, which the comment above
    // relies on.
    ASSERT_TRUE(QDir(config).removeRecursively());
    QFile blocker(config);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const LogCapture log;
    EXPECT_FALSE(exceptionOf(AuthSession::handleUnauthorized()));
    EXPECT_FALSE(AuthSession::isHandlingUnauthorized());
    // The screen is never shown, so the preferences are saved before the navigator is asked to
    // show anything.
    EXPECT_EQ(navigator.timesShown(), 0);
    EXPECT_EQ(log.linesContaining(QStringLiteral("Ending the session failed")).size(), 1);
}

} // namespace

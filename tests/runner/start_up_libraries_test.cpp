#include "runner/first_screen_run.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpLibraries, TheFirstScreenLoadsNoLibraryThatOnlyLaterWorkNeeds)
{
    const FirstScreenRun run =
        runToTheFirstScreen(QStringLiteral(VANDRO_RUNNER_EXECUTABLE), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.splashMade) << run.output.right(3000).toStdString();
    ASSERT_FALSE(run.loaded.filter(QStringLiteral("libApp.so")).isEmpty()) << run.output.left(3000).toStdString();
    const std::string loaded = run.loaded.join('\n').toStdString();

    // Transfers come later in a run, or never.
    EXPECT_TRUE(run.loaded.filter(QStringLiteral("libcurl")).isEmpty()) << loaded;
    // The splash's logo is read by Qt's own PNG reader, without the image plug-ins.
    EXPECT_TRUE(run.loaded.filter(QStringLiteral("/imageformats/")).isEmpty()) << loaded;
}

} // namespace

#include "support/wait_bounds.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// A port of the local stack that another program holds is named, and the
// stack ends at once instead of running without it.
TEST(DevStack, APortAnotherProgramHoldsIsNamedAndNothingStarts)
{
    QTcpServer holder;
    if (!holder.listen(QHostAddress::LocalHost, 18082))
        GTEST_SKIP() << "127.0.0.1:18082 is in use on this machine";

    QProcess stack;
    stack.start(QStringLiteral(VANDRO_DEVSTACK_EXECUTABLE), {});
    const bool ended = stack.waitForFinished(workTimeoutMs);
    if (!ended)
        stack.kill();
    ASSERT_TRUE(ended);

    EXPECT_EQ(stack.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stack.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(stack.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("port 18082 of 127.0.0.1 is taken by another program"))) << said.toStdString();
    EXPECT_FALSE(QString::fromLocal8Bit(stack.readAllStandardOutput()).contains(QStringLiteral("ready")));
}

} // namespace

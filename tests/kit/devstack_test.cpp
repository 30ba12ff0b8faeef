#include "support/wait_bounds.h"

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// The stack's ports in the order it takes them (the identity service, the
// REST server, the cloud store, the database), so the one it names is the
// first of these another program holds.
constexpr std::array stackPortsInOrder{18081, 18080, 18082, 18083};

// Held by another program (or by this test): the stack cannot listen there.
bool isTaken(int port)
{
    QTcpServer probe;
    return !probe.listen(QHostAddress::LocalHost, port);
}

// Runs a stack that cannot start: it ends at once, naming the first of its
// ports that is held, and never says it is ready.
void expectTheStackNamesTheFirstHeldPort()
{
    const auto firstHeld = std::find_if(stackPortsInOrder.begin(), stackPortsInOrder.end(), isTaken);
    ASSERT_NE(firstHeld, stackPortsInOrder.end());

    QProcess stack;
    stack.start(QStringLiteral(VANDRO_DEVSTACK_EXECUTABLE), {});
    const bool ended = stack.waitForFinished(workTimeoutMs);
    if (!ended)
        stack.kill();
    ASSERT_TRUE(ended);

    EXPECT_EQ(stack.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stack.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(stack.readAllStandardError());
    const QString named = QStringLiteral("port %1 of 127.0.0.1 is taken by another program").arg(*firstHeld);
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
    EXPECT_FALSE(QString::fromLocal8Bit(stack.readAllStandardOutput()).contains(QStringLiteral("ready")));
}

// A port of the local stack that another program holds is named, and the
// stack ends at once instead of running without it. An earlier stack keeps
// its ports to itself: a second one never shares them (and answers half of
// the requests), it ends naming the first. (One test: the two stacks must
// not meet a third started beside them.)
TEST(DevStack, APortAnotherProgramOrAnEarlierStackHoldsIsNamedAndNothingStarts)
{
    {
        SCOPED_TRACE("another program");
        // This test holds the cloud store's port, unless another program
        // does already; either way the stack meets at least one port held.
        QTcpServer holder;
        holder.listen(QHostAddress::LocalHost, 18082);
        expectTheStackNamesTheFirstHeldPort();
    }
    SCOPED_TRACE("an earlier stack");
    QProcess earlier;
    earlier.start(QStringLiteral(VANDRO_DEVSTACK_EXECUTABLE), {});
    QString said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += QString::fromLocal8Bit(earlier.readAllStandardOutput());
            return said.contains(QStringLiteral("vandro-devstack: ready")) || earlier.state() == QProcess::NotRunning;
        },
        workTimeoutMs));
    // Where another program holds a port, the earlier stack has ended as the
    // second would, and the ports are held all the same.
    expectTheStackNamesTheFirstHeldPort();
    earlier.terminate();
    earlier.waitForFinished(workTimeoutMs);
}

} // namespace

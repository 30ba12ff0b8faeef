#include "widgets/session_end.h"

#include "widgets/widgets_logging.h"

namespace {

SessionEnd::Way &currentWay()
{
    static SessionEnd::Way way;
    return way;
}

} // namespace

void SessionEnd::setWay(Way way)
{
    currentWay() = std::move(way);
}

QCoro::Task<> SessionEnd::run(QPointer<QWidget> from)
{
    // A copy: the way may be replaced while this one runs.
    const Way way = currentWay();
    if (!way) {
        qCDebug(lcWidgets).noquote() << "No way to end the session is in place.";
        co_return;
    }
    co_await way(std::move(from));
}

// Loaded into a Qt program ahead of its own libraries (LD_PRELOAD) by
// startup_bench, which reads what it reports; the program itself is left as
// it is and reads nothing of it. Once the program's QApplication exists the
// probe watches every event and writes, one "<what> <monotonic ns>" line
// each, to the descriptor in STARTUP_PROBE_FD:
//   application   the QApplication was constructed
//   painted <C>   a widget of class C (or a subclass) painted for the first
//                 time, taken once the frame it was painted in is done
//   waited        a single-shot timer of STARTUP_PROBE_WAIT_MS fired (the
//                 first screen's fixed wait)
// for each class of STARTUP_PROBE_CLASSES (comma-separated), and ends the
// program as soon as the last class has painted.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class Probe : public QObject {
public:
    Probe(int fd, QList<QByteArray> classes, int waitMs)
        : m_fd(fd)
        , m_classes(std::move(classes))
        , m_waitMs(waitMs)
    {
    }

    void report(const QByteArray &what, long long ns) const
    {
        const std::string line = what.toStdString() + ' ' + std::to_string(ns) + '\n';
        (void)::write(m_fd, line.data(), line.size());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && m_waitMs > 0) {
            const auto *timer = qobject_cast<QTimer *>(watched);
            if (timer && timer->isSingleShot() && timer->interval() == m_waitMs)
                report("waited", monotonicNs());
        }
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        for (qsizetype i = 0; i < m_classes.size(); ++i) {
            if (!watched->inherits(m_classes.at(i).constData()))
                continue;
            const QByteArray name = m_classes.takeAt(i);
            // The frame is done once the paint of the whole window it
            // belongs to has returned to the event loop.
            QTimer::singleShot(0, this, [this, name] {
                report("painted " + name, monotonicNs());
                if (m_classes.isEmpty())
                    ::_exit(0);
            });
            break;
        }
        return false;
    }

private:
    int m_fd;
    QList<QByteArray> m_classes;
    int m_waitMs;
};

void installProbe()
{
    const char *fd = std::getenv("STARTUP_PROBE_FD");
    const char *classes = std::getenv("STARTUP_PROBE_CLASSES");
    if (!fd || !classes)
        return;
    const char *wait = std::getenv("STARTUP_PROBE_WAIT_MS");
    auto *probe = new Probe(std::atoi(fd), QByteArray(classes).split(','), wait ? std::atoi(wait) : 0);
    probe->report("application", monotonicNs());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

/*
 * Routes Qt log messages into a process-wide list while a LogCapture lives. The constructor clears
 * the list, turns on the categories named by the filter rule and installs collect; the destructor
 * puts back the previous handler and resets the filter rules.
 */
#include "support/log_capture.h"

#include <QLoggingCategory>
#include <QMutex>

namespace {

QMutex s_mutex;
QStringList s_lines;

// Messages may arrive from any thread that logs, hence the mutex. A message without a category is
// filed under "default".
void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    const QMutexLocker lock(&s_mutex);
    s_lines.append(QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ")
                   + message);
}

} // namespace

LogCapture::LogCapture()
{
    {
        const QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("vandro.*=true"));
    m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::lines() const
{
    const QMutexLocker lock(&s_mutex);
    return s_lines;
}

QStringList LogCapture::linesContaining(const QString &text) const
{
    return lines().filter(text);
}

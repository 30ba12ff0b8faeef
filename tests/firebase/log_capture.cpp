/*
 * Collects Qt log messages into a shared list, prefixed with their category, while a LogCapture
 * exists. The previous handler is restored when the capture is destroyed. A mutex guards the list
 * because the handler may be called from any thread.
 */
#include "firebase/log_capture.h"

#include <QMutex>

namespace {

QMutex capturedMutex;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker lock(&capturedMutex);
    // A message with no category gets an empty prefix, so its line starts with a space.
    captured.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&capturedMutex);
    // A new capture starts empty. Lines from a finished capture remain only until the next one is
    // constructed.
    captured.clear();
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&capturedMutex);
    return captured;
}

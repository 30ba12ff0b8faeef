/*
 * Runs the application's entry coroutine once inside a widget whose vertical layout has no
 * margins. If the entry throws, the error is logged and, while the widget still exists, shown as
 * centred, wrapped plain text in that layout.
 */
#include "app_host.h"

#include "main.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QCoro::Task<> runEntry(AppHost *host)
{
    // The coroutine can resume after the host is destroyed. The guard turns null then, so no label
    // is added to a dead widget.
    QPointer<AppHost> guard(host);
    try {
        co_await appMain(*host);
    } catch (const std::exception &error) {
        qCritical().noquote() << "Start-up failed:" << error.what();
        if (!guard)
            co_return;
        auto *message = new QLabel(QStringLiteral("Vandro could not start: %1").arg(QString::fromUtf8(error.what())), host);
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        host->layout()->addWidget(message);
    }
}

} // namespace

AppHost::AppHost(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

PlatformRegistry &AppHost::registry()
{
    return m_registry;
}

void AppHost::start()
{
    if (m_started)
        return;
    m_started = true;
    runEntry(this);
}

#include "app_host.h"

#include <QLabel>
#include <QVBoxLayout>

AppHost::AppHost(QWidget *parent)
    : QWidget(parent)
{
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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Vandro"), this), 0, Qt::AlignCenter);
}

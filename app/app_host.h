#pragma once

#include "platform/platform_registry.h"

#include <QWidget>

// Hosts App's whole interface inside the runner's window and runs App's
// entry against the plug-ins registered in its registry.
class AppHost : public QWidget {
    Q_OBJECT
public:
    explicit AppHost(QWidget *parent = nullptr);

    PlatformRegistry &registry();

    // Runs App's entry once.
    void start();

private:
    PlatformRegistry m_registry;
    bool m_started = false;
};

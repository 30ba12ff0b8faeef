#pragma once

#include "framework/app_scope.h"

#include <QWidget>

#include <memory>

class Navigator;
class NetworkManager;
class NetworkRepository;
class PlatformRegistry;

// The app root: the scope of the shared objects, the screen makers, the
// navigator with the splash screen as first screen, and the window's top
// layer.
class MyApp : public QWidget {
    Q_OBJECT
public:
    // The platform facilities screens need (file dialogs, file opening) come
    // from `registry`, which may be null in tests that register their own.
    MyApp(std::shared_ptr<NetworkManager> manager, PlatformRegistry *registry, QWidget *parent = nullptr);
    ~MyApp() override;

    AppScope &scope() { return m_scope; }
    Navigator &navigator() { return *m_navigator; }

private:
    void registerSharedObjects(PlatformRegistry *registry);
    static void registerScreens();

    std::unique_ptr<NetworkRepository> m_repository;
    AppScope m_scope;
    Navigator *m_navigator = nullptr;
};

#pragma once

#include <QCoroTask>
#include <QWidget>

#include <chrono>

// The first screen of every run and the target of every logout: shows the
// logo, then replaces itself by the main view when a signed-in session was
// kept, otherwise by the sign-in screen.
class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{2000};

    explicit Splash(std::chrono::milliseconds delay = defaultDelay, QWidget *parent = nullptr);

private:
    QCoro::Task<> userLoggedIn();

    std::chrono::milliseconds m_delay;
};

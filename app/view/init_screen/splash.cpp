/*
 * Shows the logo, then routes away. The constructor starts userLoggedIn without waiting for it.
 * That coroutine loads the stored token, reads the logged_in preference and the doctor id, and
 * waits m_delay. It then replaces this route with the main view or the sign-in screen. A QPointer
 * is checked after each suspension, because the splash may be destroyed while it waits. Exceptions
 * thrown on the way are logged and not passed on.
 */
#include "view/init_screen/splash.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "framework/route.h"
#include "framework/screen_factory.h"
#include "platform/preferences.h"
#include "services/auth/token_store.h"

#include <QCoroTimer>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Bound for the scaled logo; KeepAspectRatio fits the image inside it, so a 600×200 image becomes
// 300×100.
constexpr QSize logoBox{300, 150};

} // namespace

Splash::Splash(std::chrono::milliseconds delay, QWidget *parent)
    : QWidget(parent)
    , m_delay(delay)
{
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    logo->setFixedSize(logoBox);
    logo->setAlignment(Qt::AlignCenter);
    // Read by the built-in PNG reader: guessing the format would load every
    // image plug-in first.
    QImageReader logoFile(QStringLiteral(":/asstes/icons/vandrologo.png"), "png");
    logoFile.setAutoDetectImageFormat(false);
    // A failed read gives a null image, and the label then shows no picture.
    logo->setPixmap(QPixmap::fromImage(logoFile.read()).scaled(logoBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignCenter);

    qInfo().noquote() << "SPLASH";
    // The returned task is not awaited: the constructor returns, and the coroutine runs on after
    // its first suspension.
    userLoggedIn();
}

QCoro::Task<> Splash::userLoggedIn()
{
    QPointer<Splash> self(this);
    try {
        co_await TokenStore::instance().hydrate();
        if (!self)
            co_return;
        const bool loggedIn = prefs().getBool(QStringLiteral("logged_in")).value_or(false);
        const std::optional<qint64> doctorId = readDoctorId();
        qInfo().noquote() << (loggedIn ? "true" : "false");
        qInfo().noquote() << (doctorId ? QString::number(*doctorId) : QStringLiteral("null"));

        const std::optional<QString> &token = TokenStore::instance().token();
        // All three are needed to keep the session. For example, logged_in true with no token
        // still leads to sign-in.
        const bool sessionKept = loggedIn && doctorId && token && !token->isEmpty();
        if (sessionKept)
            qInfo().noquote() << "User already logged in";

        co_await QCoro::sleepFor(m_delay);
        if (!self)
            co_return;
        Route *route = Route::of(self);
        Navigator *navigator = Navigator::of(self);
        // The splash routes only while its route is the current one; if another screen was pushed
        // over it during the wait, nothing is replaced.
        if (!route || !navigator || !route->isCurrent())
            co_return;
        QWidget *next = sessionKept ? ScreenFactory::createMainView() : ScreenFactory::createSignIn();
        navigator->pushReplacement(new PageRoute(next));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Splash routing failed:" << error.what();
    }
}

#include "platform/firebase/firebase_app_check.h"

#include "platform/firebase/firebase_app.h"

namespace {

FirebaseAppCheck::Provider activeProvider = FirebaseAppCheck::Provider::none;

} // namespace

void FirebaseAppCheck::activate(const FirebaseApp &app)
{
    activeProvider = app.options().appCheckDebugToken.isEmpty() ? Provider::none : Provider::debug;
}

FirebaseAppCheck::Provider FirebaseAppCheck::provider()
{
    return activeProvider;
}

#include "view/main/session_logout.h"
#include "widgets/session_end.h"

#include <QCoreApplication>

namespace {

// The pages end the session through the kit; the way is the shell's logout,
// which knows the screen a session ends on.
void putSessionEndInPlace()
{
    SessionEnd::setWay(&SessionLogout::run);
}
Q_COREAPP_STARTUP_FUNCTION(putSessionEndInPlace)

} // namespace

/*
 * Subclasses call notifyListeners after a change; it emits changed to every listener.
 */
#include "framework/change_notifier.h"

void ChangeNotifier::notifyListeners()
{
    emit changed();
}

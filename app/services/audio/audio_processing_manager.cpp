/*
 * Constructs the manager and passes the parent to the change-notifier base.
 */
#include "services/audio/audio_processing_manager.h"

AudioProcessingManager::AudioProcessingManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

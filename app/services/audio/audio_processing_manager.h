#pragma once

#include "framework/change_notifier.h"
#include "services/audio/audio_ai_service.h"
#include "services/audio/audio_processing_job.h"

#include <QList>

// Registered in the app root's scope and never looked up: an empty job list
// and the audio service, with no operation on either.
class AudioProcessingManager : public ChangeNotifier {
    Q_OBJECT
public:
    explicit AudioProcessingManager(QObject *parent = nullptr);

private:
    QList<AudioProcessingJob> m_jobs;
    AudioAIService m_service;
};

/*
 * Defines the audio service's default constructor; its network client default-constructs.
 */
#include "services/audio/audio_ai_service.h"

AudioAIService::AudioAIService() = default;

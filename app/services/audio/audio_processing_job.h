#pragma once

// An entry of the audio processing list; no job is ever made.
struct AudioProcessingJob {
};

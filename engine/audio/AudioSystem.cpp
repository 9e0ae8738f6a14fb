/*
 * Keeps the global pause, the volume and the list of playing sources, passing pause and volume on
 * to any backend.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

void AudioSystem::setPaused(bool paused) {
  // A repeated pause must not reset pausedSince_, or the time already paused would be lost.
  if (paused == paused_) return;
  if (paused) {
    pausedSince_ = now();
  } else {
    pausedTotal_ += now() - pausedSince_;
  }
  paused_ = paused;
  if (backend) backend->setPaused(paused);
}

void AudioSystem::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (backend) backend->setMasterVolume(volume_);
}

// Includes a pause still running, so sources stand still during it.
double AudioSystem::pausedSeconds() const { return pausedTotal_ + (paused_ ? now() - pausedSince_ : 0.0); }

void AudioSystem::sourceStarted(AudioSource& s) {
  // Restarting a source that is already listed adds no second entry.
  if (std::find(playing.begin(), playing.end(), &s) == playing.end()) playing.push_back(&s);
}

void AudioSystem::sourceStopped(AudioSource& s) {
  playing.erase(std::remove(playing.begin(), playing.end(), &s), playing.end());
}

void AudioSystem::prune() {
  playing.erase(std::remove_if(playing.begin(), playing.end(), [](AudioSource* s) { return !s->isPlaying(); }),
                playing.end());
}

}  // namespace engine

/*
 * Plays and stops a source's clip, keeping its own record so that it also works without a backend.
 * play and stop keep the AudioSystem's list of playing sources up to date and then tell the
 * backend, if there is one. Without a backend, isPlaying works out the end of a clip from the
 * clock.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/WavInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

AudioSystem& AudioSource::system() const { return engine().audio(); }

void AudioSource::play() {
  // A source on a hidden object or a disabled source stays silent, as players expect
  // from a muted panel.
  if (!isLive() || !clip) return;
  AudioSystem& audio = system();
  // Measured on first play and stored in the shared clip, so other sources using it need not read
  // the file again.
  if (clip->length <= 0 && !clip->file.empty()) clip->length = wavDurationSeconds(clip->file);
  playing_ = true;
  // Paused time is taken out: at 30 s with 10 s paused this stores 20. At 45 s with 15 s paused,
  // isPlaying then finds 10 s played.
  startedAt_ = (audio.clock ? audio.clock->unscaledTime : 0.0) - audio.pausedSeconds();
  audio.sourceStarted(*this);
  if (audio.backend) audio.backend->play(*this, *clip, loop, volume);
}

void AudioSource::stop() {
  // Makes a second stop harmless, for example when disabling is followed by destruction.
  if (!playing_) return;
  playing_ = false;
  AudioSystem& audio = system();
  audio.sourceStopped(*this);
  if (audio.backend) audio.backend->stop(*this);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  AudioSystem& audio = system();
  float v = volume * volumeScale;
  audio.recordOneShot({c->path, v, object().path(), audio.clock ? audio.clock->time : 0.0});
  if (audio.backend) audio.backend->oneShot(*c, v);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  const AudioSystem& audio = system();
  if (audio.backend) return audio.backend->isPlaying(*this);
  // Loops and clips of unknown length have no computed end, so they play until stopped.
  if (loop || !clip || clip->length <= 0 || !audio.clock) return true;
  double played = audio.clock->unscaledTime - audio.pausedSeconds() - startedAt_;
  return played < clip->length;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
}

void registerAudioTypes() { registerType<AudioSource>("AudioSource"); }

}  // namespace engine

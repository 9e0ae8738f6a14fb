#pragma once
// Sound through SDL2_mixer: each playing source holds a mixer channel; one-shots take a
// free channel of their own. Clips are WAV files, loaded once.
#include "engine/audio/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class MixerBackend : public AudioBackend {
 public:
  MixerBackend();
  ~MixerBackend() override;
  /// Whether an audio device opened (createMixerBackend returns null otherwise).
  bool ok() const { return ok_; }

  void play(AudioSource& src, const AudioClip& clip, bool loop, float volume) override;
  void stop(AudioSource& src) override;
  void oneShot(const AudioClip& clip, float volume) override;
  void setPaused(bool paused) override;
  void setMasterVolume(float v) override;
  bool isPlaying(const AudioSource& src) const override;

  /// Channels sounding now (sources and one-shots).
  int channelsPlaying() const;

 private:
  Mix_Chunk* chunk(const AudioClip& clip);
  static int toMixVolume(float v);
  bool ok_ = false;
  bool paused_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
  };
  std::unordered_map<const AudioSource*, Playing> sources_;
};

/// The SDL2_mixer backend; null (with a log line) when no audio device opens, in which
/// case the game plays on silently with the same audio state.
std::unique_ptr<AudioBackend> createMixerBackend();

}  // namespace engine

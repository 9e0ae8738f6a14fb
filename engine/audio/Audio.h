#pragma once
// Audio, data side: sources that play clips once or looped, one-shots over what is
// playing, global pause and volume. Headless keeps the same state; a backend (SDL2_mixer)
// makes it audible when there is a device.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
template <class T>
class TypeBuilder;

/// What actually makes sound (SDL2_mixer); absent headless.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(AudioSource& src, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void stop(AudioSource& src) = 0;
  virtual void oneShot(const AudioClip& clip, float volume) = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void setMasterVolume(float v) = 0;
  virtual bool isPlaying(const AudioSource& src) const = 0;
};

class AudioSystem {
 public:
  AudioBackend* backend = nullptr;
  /// The clock that ends sources whose clip length is known (null: they play until
  /// stopped). The composition root points it at the engine's time.
  const Time* clock = nullptr;

  /// Pauses or resumes every source (the game's global audio pause).
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  /// The listener's volume, 0..1.
  void setVolume(float v);
  float volume() const { return volume_; }

  struct OneShot {
    std::string clip;
    float volume;
    std::string source;  // path of the object that played it
    double time;
  };
  /// Every one-shot played so far (scripts and tests read it).
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  void recordOneShot(OneShot s) { oneShots_.push_back(std::move(s)); }
  /// Sources playing now.
  std::vector<AudioSource*> playing;

  /// Seconds of unscaled time spent paused so far (sources do not advance while paused).
  double pausedSeconds() const;
  /// Drops the sources whose clip has played to its end from `playing`.
  void prune();

 private:
  friend class AudioSource;
  void sourceStarted(AudioSource& s);
  void sourceStopped(AudioSource& s);
  double now() const { return clock ? clock->unscaledTime : 0.0; }
  double pausedTotal_ = 0;
  double pausedSince_ = 0;
  bool paused_ = false;
  float volume_ = 1.0f;
  std::vector<OneShot> oneShots_;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop();
  /// Plays a clip once at a volume, over whatever this source plays.
  void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  AudioSystem& system() const;
  bool playing_ = false;
  double startedAt_ = 0;  // on the audio clock: unscaled time minus time spent paused
};

void registerAudioTypes();

}  // namespace engine

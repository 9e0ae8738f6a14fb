/*
 * Plays WAV clips on SDL2_mixer channels. A clip is loaded into a chunk once and cached by file
 * path; play and oneShot put that chunk on a free channel, and play also records the channel under
 * its source for stop and isPlaying. A record can outlive its sound, so both compare the channel's
 * current chunk with the recorded one.
 */
#include "engine/audio/MixerBackend.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kChannels = 32;
}

std::unique_ptr<AudioBackend> createMixerBackend() {
  auto m = std::make_unique<MixerBackend>();
  if (!m->ok()) return nullptr;
  return m;
}

MixerBackend::MixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no audio: {}", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    spdlog::warn("no audio device: {}", Mix_GetError());
    // Released here because the destructor does nothing while ok_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  ok_ = true;
}

MixerBackend::~MixerBackend() {
  if (!ok_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Clamps to 0..1, then scales to the mixer's 0..128: 0.5 gives 64, 1.7 gives 128 and -1 gives 0.
int MixerBackend::toMixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* MixerBackend::chunk(const AudioClip& clip) {
  std::string key = clip.file.string();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* c = key.empty() ? nullptr : Mix_LoadWAV(key.c_str());
  if (!c) spdlog::warn("clip '{}' could not be loaded: {}", clip.path, Mix_GetError());
  chunks_.emplace(key, c);  // a bad file is tried once
  return c;
}

void MixerBackend::play(AudioSource& src, const AudioClip& clip, bool loop, float volume) {
  // Stopping first keeps a source to one channel; its old sound ends even when the new clip fails
  // to load.
  stop(src);
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) {
    spdlog::debug("no free audio channel for '{}'", clip.path);
    return;
  }
  // A channel keeps the volume of its previous sound, so it is set on each play.
  Mix_Volume(ch, toMixVolume(volume));
  if (paused_) Mix_Pause(ch);  // a source started during the pause waits for the resume
  sources_[&src] = {ch, c};
}

void MixerBackend::stop(AudioSource& src) {
  auto it = sources_.find(&src);
  if (it == sources_.end()) return;
  // The channel may already carry another sound if this one ended; only stop our own.
  if (Mix_GetChunk(it->second.channel) == it->second.chunk) Mix_HaltChannel(it->second.channel);
  sources_.erase(it);
}

void MixerBackend::oneShot(const AudioClip& clip, float volume) {
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int ch = Mix_PlayChannel(-1, c, 0);
  if (ch < 0) return;
  Mix_Volume(ch, toMixVolume(volume));
  if (paused_) Mix_Pause(ch);
}

void MixerBackend::setPaused(bool paused) {
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerBackend::setMasterVolume(float v) { Mix_MasterVolume(toMixVolume(v)); }

bool MixerBackend::isPlaying(const AudioSource& src) const {
  auto it = sources_.find(&src);
  if (it == sources_.end()) return false;
  int ch = it->second.channel;
  // Mix_GetChunk still returns the last chunk after it ends, hence the Mix_Playing test; a paused
  // channel counts as playing.
  return Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
}

int MixerBackend::channelsPlaying() const { return Mix_Playing(-1); }

}  // namespace engine

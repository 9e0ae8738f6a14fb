// The SDL2_mixer backend on SDL's dummy audio device: clips load from WAV files, sources
// hold channels, pause and volume reach the mixer.
#include "engine/audio/MixerBackend.h"
#include "engine/audio/WavInfo.h"
#include "ui/UiWorld.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

/// A mono 16-bit WAV of `seconds` of a quiet tone.
std::filesystem::path writeWav(const std::string& name, float seconds, int rate = 22050) {
  auto dir = std::filesystem::temp_directory_path() / "zelkar-audio-tests";
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  // Two bytes per mono sample: 0.5 s at 22050 Hz is 11025 samples, or 22050 bytes.
  std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate), bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, which is the rate times the 2-byte frame; it must agree with the frame size
  // and bit depth that follow.
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // A square wave that changes sign every 25 samples, so one cycle takes 50: 441 Hz at the default
  // rate.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 600 : -600));
  return path;
}

// The clip's path comes from the file name, so horn.wav becomes sounds/horn. No length is set
// here.
std::shared_ptr<AudioClip> clipAt(const std::filesystem::path& file) {
  auto c = std::make_shared<AudioClip>();
  c->path = "sounds/" + file.stem().string();
  c->file = file;
  return c;
}

}  // namespace

TEST(WavInfo, LengthComesFromTheHeader) {
  EXPECT_NEAR(wavDurationSeconds(writeWav("half.wav", 0.5f)), 0.5f, 1e-3f);
  // The doubled sample rate shows that the length follows the rate in the header and not a fixed
  // one.
  EXPECT_NEAR(wavDurationSeconds(writeWav("two.wav", 2.0f, 44100)), 2.0f, 1e-3f);
  EXPECT_EQ(wavDurationSeconds("/nonexistent/clip.wav"), 0.0f);
}

TEST(MixerBackend, SourcesAndOneShotsSoundThroughTheMixer) {
  // Must be set before the backend is created, because SDL picks its audio driver when audio is
  // initialised.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = createMixerBackend();
  ASSERT_TRUE(backend) << "SDL's dummy audio device did not open";
  auto* mixer = static_cast<MixerBackend*>(backend.get());
  zktest::UiWorld w;
  // A plain pointer that owns nothing. The backend is declared before the world and so outlives
  // it.
  w.audio.backend = backend.get();
  Object* boat = w.scene().createObject("Boat");
  auto* engineSound = boat->addComponent<AudioSource>();
  engineSound->clip = clipAt(writeWav("engine.wav", 1.0f));
  engineSound->loop = true;

  engineSound->play();
  EXPECT_TRUE(engineSound->isPlaying());
  EXPECT_EQ(mixer->channelsPlaying(), 1);
  // Eight seconds is long enough for the one-shot to be still sounding at the channel counts
  // below.
  engineSound->playOneShot(clipAt(writeWav("horn.wav", 8.0f)), 0.5f);
  EXPECT_EQ(mixer->channelsPlaying(), 2) << "a one-shot plays over the source";
  ASSERT_EQ(w.audio.oneShots().size(), 1u);

  w.audio.setPaused(true);
  // With -1 SDL_mixer returns the number of paused channels, here the loop and the one-shot.
  EXPECT_EQ(Mix_Paused(-1), 2);
  w.audio.setPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  w.audio.setVolume(0.5f);
  // Passing -1 reads the master volume without changing it.
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);

  engineSound->stop();
  EXPECT_FALSE(engineSound->isPlaying());
  // Stopping the source frees only its own channel; the one-shot plays on.
  EXPECT_EQ(mixer->channelsPlaying(), 1);

  // A clip whose file does not exist must leave the source not playing after play().
  auto broken = std::make_shared<AudioClip>();
  broken->path = "sounds/missing";
  broken->file = "/nonexistent/missing.wav";
  engineSound->clip = broken;
  engineSound->play();  // logged, silent, nothing breaks
  EXPECT_FALSE(engineSound->isPlaying());
  w.audio.backend = nullptr;
}

// Audio keeps its state headless: what plays, what was played once, pause and volume.
#include "ui/UiWorld.h"

using namespace engine;

namespace {

// Makes a clip in memory with no sound file behind it; the length given here is what lets a test
// predict when playback ends.
std::shared_ptr<AudioClip> clip(const std::string& path, float length) {
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->length = length;
  return c;
}

struct Band {
  // The order of these members matters: the boat is created in the world's scene, and the source
  // is added to the boat.
  zktest::UiWorld w;
  Object* boat = w.scene().createObject("Boat");
  AudioSource* engineSound = boat->addComponent<AudioSource>();
  void seconds(double s) {
    // Turns seconds into whole frames at 60 per second, so 0.6 gives 36. Adding 0.5 rounds to the
    // nearest frame, where a plain cast would drop one if the product fell just short.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) w.frame();
  }
};

}  // namespace

TEST(AudioSource, PlaysUntilStoppedOrToTheEndOfItsClip) {
  Band b;
  b.engineSound->clip = clip("sounds/horn", 1.0f);
  b.engineSound->play();
  EXPECT_TRUE(b.engineSound->isPlaying());
  EXPECT_EQ(b.w.audio.playing, (std::vector<AudioSource*>{b.engineSound}));
  b.seconds(0.5);
  EXPECT_TRUE(b.engineSound->isPlaying());
  // That makes 1.1 s in total, past the 1.0 s clip.
  b.seconds(0.6);
  EXPECT_FALSE(b.engineSound->isPlaying()) << "a clip played once ends after its length";
  // The list is checked only after prune() here, while stop() further down must empty it without
  // that call.
  b.w.audio.prune();
  EXPECT_TRUE(b.w.audio.playing.empty());

  b.engineSound->loop = true;
  b.engineSound->play();
  // Three times the clip's length, so a source that ignored loop would have ended.
  b.seconds(3);
  EXPECT_TRUE(b.engineSound->isPlaying()) << "a looped clip goes on";
  b.engineSound->stop();
  EXPECT_FALSE(b.engineSound->isPlaying());
  EXPECT_TRUE(b.w.audio.playing.empty());
}

TEST(AudioSource, GlobalPauseHoldsTheClipsPlace) {
  Band b;
  b.engineSound->clip = clip("sounds/horn", 1.0f);
  b.engineSound->play();
  b.seconds(0.5);
  // The 2 s spent paused must not count. Play time is 0.5 s before the pause and 0.9 s at the next
  // check, still inside the 1.0 s clip; the last 0.2 s brings it to 1.1 s and ends it.
  b.w.audio.setPaused(true);
  b.seconds(2);
  EXPECT_TRUE(b.w.audio.paused());
  EXPECT_TRUE(b.engineSound->isPlaying()) << "a paused clip has not run out";
  b.w.audio.setPaused(false);
  b.seconds(0.4);
  EXPECT_TRUE(b.engineSound->isPlaying());
  b.seconds(0.2);
  EXPECT_FALSE(b.engineSound->isPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheObjectShowsAndHidingStops) {
  Band b;
  Object* panel = b.w.scene().createObject("Panel");
  // Hidden before the child is added, so playOnAwake can be set while the source is unable to
  // start. Showing the parent is then what starts it.
  panel->setActive(false);
  Object* music = b.w.scene().createObject("Music", panel);
  auto* src = music->addComponent<AudioSource>();
  src->clip = clip("sounds/music", 0);
  src->loop = true;
  src->playOnAwake = true;
  EXPECT_FALSE(src->isPlaying());
  panel->setActive(true);
  EXPECT_TRUE(src->isPlaying());
  panel->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->play();  // a hidden source stays silent
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, OneShotsAreRecordedWithClipVolumeAndSource) {
  Band b;
  auto click = clip("sounds/click", 0.1f);
  // The recorded volume is the source's times the call's: 0.5 x 1.0 = 0.5, then 0.5 x 0.5 = 0.25.
  b.engineSound->volume = 0.5f;
  b.engineSound->playOneShot(click, 1.0f);
  b.engineSound->playOneShot(click, 0.5f);
  // A null clip leaves no record, hence two entries after three calls.
  b.engineSound->playOneShot(nullptr);
  ASSERT_EQ(b.w.audio.oneShots().size(), 2u);
  EXPECT_EQ(b.w.audio.oneShots()[0].clip, "sounds/click");
  EXPECT_FLOAT_EQ(b.w.audio.oneShots()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(b.w.audio.oneShots()[1].volume, 0.25f);
  EXPECT_EQ(b.w.audio.oneShots()[1].source, "Boat");
  EXPECT_FALSE(b.engineSound->isPlaying()) << "a one-shot does not start the source";
}

TEST(AudioSystem, VolumeStaysWithinZeroAndOne) {
  AudioSystem a;
  a.setVolume(0.3f);
  EXPECT_FLOAT_EQ(a.volume(), 0.3f);
  // Values outside the range are clamped to the nearer end, not rejected: 4 becomes 1 and -1
  // becomes 0.
  a.setVolume(4);
  EXPECT_FLOAT_EQ(a.volume(), 1.0f);
  a.setVolume(-1);
  EXPECT_FLOAT_EQ(a.volume(), 0.0f);
}

// The race display: panels per race state, the player's racing texts in both languages,
// and the pause, exit and restart buttons.
#include "race/AdRequests.h"
#include "race/RaceWorld.h"

#include "engine/audio/Audio.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zktest::RaceSetup;
using zktest::RaceWorld;
using zelkar::RaceState;

namespace {

void toTheStart(RaceWorld& w) {
  // The 10 s limit leaves slack over the roughly 7 s countdown. A failed ASSERT returns from this
  // helper only, so the calling test still runs on after the failure is recorded.
  ASSERT_TRUE(w.runUntil([&] { return w.race() && w.race()->raceStarted; }, 10));
}

const char* const kGrid = "Canvas/Starting Grid Panel";
const char* const kRace = "RaceCanvas/RacePanel";
const char* const kPause = "RaceCanvas/PausePanel";
const char* const kFail = "RaceCanvas/FailPanel";
const char* const kComplete = "RaceCanvas/CompletePanel";
const char* const kControls = "VantorCanvas/Controls";
const char* const kButtons[3] = {"VantorCanvas/Respawn_UI", "VantorCanvas/Pause_UI", "VantorCanvas/Camera_UI"};

}  // namespace

TEST(RaceUI, EachStateShowsItsPanel) {
  RaceWorld w;
  // Must be set before the first frame, so that the grid panel is already up when the checks below
  // run.
  w.race()->showStartingGrid = true;
  w.frames(1);
  ASSERT_EQ(w.race()->state(), RaceState::StartingGrid);
  EXPECT_TRUE(w.active(kGrid));
  EXPECT_FALSE(w.active(kRace));
  EXPECT_FALSE(w.active(kControls));
  EXPECT_FALSE(w.active("VantorCanvas/Camera_UI")) << "hidden at the display's start";
  w.race()->PauseRace();
  EXPECT_EQ(w.race()->state(), RaceState::StartingGrid) << "no pause on the starting grid";

  w.button("Canvas/Starting Grid Panel/Start")->click();
  // One world goes through the rows in order, so each row also checks that the panel of the state
  // before it was hidden again. Racing comes twice to cover the way back from a pause. The `drive`
  // column stands for the controls and the three buttons, which show and hide together.
  struct Case {
    RaceState state;
    bool grid, race, drive, pause, fail, complete;
  } cases[] = {
      {RaceState::Racing, false, true, true, false, false, false},
      {RaceState::Paused, false, false, false, true, false, false},
      {RaceState::Racing, false, true, true, false, false, false},
      {RaceState::KnockedOut, false, false, false, false, true, false},
      {RaceState::Complete, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The state is switched directly and no frame runs before the checks, so the panels have to
    // change within the call itself.
    w.race()->SwitchRaceState(c.state);
    EXPECT_EQ(w.active(kGrid), c.grid);
    EXPECT_EQ(w.active(kRace), c.race);
    EXPECT_EQ(w.active(kControls), c.drive);
    for (const char* b : kButtons) EXPECT_EQ(w.active(b), c.drive) << b;
    EXPECT_EQ(w.active(kPause), c.pause);
    EXPECT_EQ(w.active(kFail), c.fail);
    EXPECT_EQ(w.active(kComplete), c.complete);
  }
}

TEST(RaceUI, PausingStopsTheGameAndItsSound) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  // A volume other than 0 or 1 shows that resuming brings back the earlier level and does not just
  // set full volume.
  w.engine().audio().setVolume(0.8f);
  w.ui()->PauseResume();
  EXPECT_EQ(w.race()->state(), RaceState::Paused);
  EXPECT_EQ(w.engine().time().timeScale, 0);
  EXPECT_EQ(w.engine().audio().volume(), 0);
  EXPECT_EQ(w.storage().getInt(state::kPauseAdCallDB), 1);
  // The player's clock is running by now, so an equal value after two more seconds of frames shows
  // that the zero time scale holds it.
  const float clock = w.playerStats()->totalTimeCounter;
  w.run(2);
  EXPECT_FLOAT_EQ(w.playerStats()->totalTimeCounter, clock);
  w.ui()->PauseResume();
  EXPECT_EQ(w.race()->state(), RaceState::Racing);
  EXPECT_EQ(w.engine().time().timeScale, 1);
  EXPECT_FLOAT_EQ(w.engine().audio().volume(), 0.8f);
  EXPECT_TRUE(w.active(kControls));
}

TEST(RaceUI, NoPauseOnceTheRaceIsCompleted) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  // Once the race has been ended, PauseRace must do nothing: neither the state nor the time scale
  // may change to paused.
  w.race()->EndRace(1);
  w.race()->PauseRace();
  EXPECT_NE(w.race()->state(), RaceState::Paused);
  EXPECT_EQ(w.engine().time().timeScale, 1);
}

TEST(RaceUI, RacingTextsInBothLanguages) {
  struct Case {
    int language;
    int raceType;
    // Pairs of a label's name under the race panel and its full text. The counts come from the
    // RaceSetup defaults: one racer gives 1/1 and three laps give 1/3.
    std::vector<std::pair<const char*, const char*>> texts;
  } cases[] = {
      {0, 0, {{"Position", "Pos 1/1"}, {"Lap", "Lap 1/3"}, {"Current", "Current 00:00:00"},
              {"Total", "Total 00:00:00"}, {"Last", "Last --:--:--"}, {"Best", "Best --:--:--"}}},
      {1, 0, {{"Position", "位置 1/1"}, {"Lap", "圈1/3"}, {"Current", "当前 00:00:00"},
              {"Total", "总 00:00:00"}, {"Last", "最后 --:--:--"}, {"Best", "最好 --:--:--"}}},
      {0, 1, {{"Position", "Pos 1/1"}, {"Checkpoints", "CP 0/2"}, {"Current", "Time : 00:10:00"},
              {"Last", "Last --:--:--"}}},
      {1, 1, {{"Position", "位置 1/1"}, {"Checkpoints", "检查点 0/2"}, {"Current", "时间 : 00:10:00"},
              {"Last", "最后 --:--:--"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.language) + " race type " + std::to_string(c.raceType));
    RaceSetup s;
    s.language = c.language;
    s.raceType = c.raceType;
    RaceWorld w(s);
    // Two frames are far short of "GO!", so the clocks still show their starting values: zero when
    // counting up, 00:10:00 when counting down.
    w.frames(2);
    // For a missing label, text() returns a "<no text at ...>" string, so the mismatch names the
    // path instead of crashing.
    for (const auto& [label, text] : c.texts) EXPECT_EQ(w.text(std::string(kRace) + "/" + label), text) << label;
    // Checkpoint races show the checkpoint count in place of the lap and total texts, so the three
    // flags are tied to this one condition.
    const bool checkpoints = c.raceType == 1;
    EXPECT_EQ(w.active(std::string(kRace) + "/Lap"), !checkpoints);
    EXPECT_EQ(w.active(std::string(kRace) + "/Total"), !checkpoints);
    EXPECT_EQ(w.active(std::string(kRace) + "/Checkpoints"), checkpoints);
  }
}

TEST(RaceUI, TheStoredBestLapIsShown) {
  RaceWorld w;
  // The key is "BestTime" plus the scene's name, and RaceSetup names the scene "Level1". Both
  // records are stored before the first frame, and their different values show which one was read.
  w.storage().setString("BestTimeLevel1", "00:42:10");
  w.storage().setString("BestTimeLevel2", "00:11:11");  // another scene's record
  w.frames(2);
  EXPECT_EQ(w.text(std::string(kRace) + "/Best"), "Best 00:42:10");
}

TEST(RaceUI, TheStandingsFollowTheRanks) {
  RaceSetup s;
  s.racers = 2;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  w.frames(1);
  std::string first = w.text(std::string(kRace) + "/Standings/Row1/Name");
  std::string second = w.text(std::string(kRace) + "/Standings/Row2/Name");
  // The rows are compared with the current ranking and not with fixed names, so the test holds
  // whichever of the two boats leads.
  EXPECT_EQ(first, w.ranks()->racerRanks[0]->racerName);
  EXPECT_EQ(second, w.ranks()->racerRanks[1]->racerName);
  EXPECT_EQ(w.text(std::string(kRace) + "/Standings/Row2/Position"), "2");
  // With two racers the third row has nobody to show and must be hidden.
  EXPECT_FALSE(w.active(std::string(kRace) + "/Standings/Row3"));
}

TEST(RaceUI, ExitResumesThenLeavesForTheMenu) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  w.ui()->PauseResume();
  ASSERT_EQ(w.engine().time().timeScale, 0);
  // A handle and not a raw pointer, because the object is destroyed during the test: the handle
  // then tests false, where a raw pointer would dangle.
  engine::Handle<engine::Object> ads = w.scene().findWithTag("ADS");
  ASSERT_TRUE(ads);
  w.ui()->Exit();
  EXPECT_EQ(w.engine().time().timeScale, 1);
  EXPECT_EQ(w.race()->state(), RaceState::Racing);
  EXPECT_EQ(w.storage().getInt(state::kExit), 1);
  EXPECT_TRUE(w.engine().sceneLoadPending());
  // Exit only asks for the scene load; the check on the ad caller needs this frame to pass first.
  w.frames(1);
  EXPECT_FALSE(ads) << "the ad caller goes";
}

TEST(RaceUI, RestartResumesThenReloadsTheLevel) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  w.ui()->PauseResume();
  w.ui()->Restart();
  // No frame has run since Restart, so the time scale must be back at 1 within the call, before
  // the pending load takes place.
  EXPECT_EQ(w.engine().time().timeScale, 1);
  EXPECT_TRUE(w.engine().sceneLoadPending());
}

namespace {

// A stand-in ad facade that records what the race asks of it.
class AdFacadeProbe : public engine::Behaviour {
 public:
  // Kept in call order, so that one comparison checks both what was asked and that the request
  // came before the show.
  std::vector<std::string> calls;
  void Request(const std::string& unit) { calls.push_back("request " + unit); }
  void Show() { calls.push_back("show"); }
  // Static because it is reflected as a class field, not one per object. Its value turns up in the
  // log as "request unit-7", which shows that the caller read the unit from the facade.
  static inline std::string unit = "unit-7";
  static void reflect(engine::TypeBuilder<AdFacadeProbe>& t) {
    // The caller knows the facade only by a type name, so these strings are what ties it to the
    // methods. Renaming a C++ method is harmless, but changing a string breaks the link.
    t.classField("interOnSelectionAdUnitId", &AdFacadeProbe::unit)
        .op("requestInterstitialPreLoadAd", &AdFacadeProbe::Request)
        .op("showInterstitialPreLoadAd", &AdFacadeProbe::Show);
  }
};

}  // namespace

TEST(RaceUI, TheSelectionInterstitialGoesThroughTheAdFacade) {
  // Registers the type once per process, even when the test is repeated in the same run. It has to
  // happen before the level is loaded, because the JSON refers to the component by this name.
  static bool registered = false;
  if (!registered) engine::registerType<AdFacadeProbe>("RaceTestAdFacade");
  registered = true;
  zktest::TestWorld w(false);
  w.loadJson(R"({"objects": [{"name": "Ads", "components": [{"type": "RaceTestAdFacade"}]}]})");
  auto* probe = w.scene().findObjectOfType<AdFacadeProbe>();
  ASSERT_TRUE(probe);
  zelkar::requestSelectionInterstitial(w.engine(), "RaceTestAdFacade");
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"request unit-7", "show"}));
  // The probe is still in the scene, so an unchanged count of 2 shows that an unknown type name
  // does not fall back to another facade.
  zelkar::requestSelectionInterstitial(w.engine(), "NoSuchFacade");
  EXPECT_EQ(probe->calls.size(), 2u) << "no facade, no request";
}

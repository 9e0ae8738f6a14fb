// The spectator race of `zelkar --headless`: a whole race on level 1 with the player on
// autopilot, printed as it goes and as a results table at the end.
#include "app/SpectatorRace.h"
#include "ai/Autopilot.h"
#include "state/Keys.h"
#include "support/TestWorld.h"

#include <regex>
#include <sstream>
#include <string>

namespace {

int count(const std::string& text, const std::regex& re) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(SpectatorRace, RunsLevelOneToTheEndAndPrintsStandingsAndResults) {
  zktest::TestWorld w;
  std::ostringstream out;
  EXPECT_EQ(zelkar::runSpectatorRace(*w.services, 60, out), 0);
  const std::string text = out.str();
  EXPECT_EQ(w.engine().scene().name(), "Level1");
  EXPECT_EQ(w.storage().getInt(state::kAiRacerNoDb), 5);
  EXPECT_EQ(w.storage().getInt(state::kLapNoDb), 3);
  EXPECT_FALSE(zelkar::Autopilot::on) << "the setting is given back";

  EXPECT_NE(text.find("Spectator race on Level1: 5 racers, 3 laps"), std::string::npos) << text;
  // Standings every 15 s of race: a progress bar, then the five racers with lap and gap.
  EXPECT_GE(count(text, std::regex(R"(\[[#-]{30}\] +[0-9.]+%)")), 8) << text;
  EXPECT_GE(count(text, std::regex(R"(  [1-5]\. \S+ +lap [1-3]/3  \+[0-9]+ m)")), 20) << text;
  // The results: five places, the winner without a gap, everyone else behind it.
  const std::size_t results = text.find("\nResults\n");
  ASSERT_NE(results, std::string::npos) << text;
  const std::string table = text.substr(results);
  EXPECT_EQ(count(table, std::regex(R"(\n  [1-5] +\S+ +\d\d:\d\d:\d\d )")), 5) << table;
  EXPECT_EQ(count(table, std::regex(R"(\+[0-9]+\.[0-9]{2}s)")), 4) << table;
  EXPECT_EQ(count(table, std::regex(R"(\(you, on autopilot\))")), 1) << table;
}

}  // namespace

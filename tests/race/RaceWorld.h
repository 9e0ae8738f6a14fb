#pragma once
// A main race on the 100 x 100 test square (tests/race/data/SquareCourse.json: 16 path
// points, 400 m a lap, the finish line half-way up the west side at the first point, the
// grid 32-46 m behind it) with plain test boats: a kinematic body and a hull collider,
// moved by the test along the course. The saved race choice is written before the level loads, exactly as the menu
// leaves it; racers are spawned at the first frame.
#include "support/TestWorld.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Ui.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceUI.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"
#include "state/Keys.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zktest {

/// What the menu wrote before loading the level.
struct RaceSetup {
  int raceType = 0;  // "RaceTypeDb": 0 circuit, 1 checkpoints, 2 lap knock-out
  int laps = 3;
  int racers = 1;
  int difficulty = 0;
  int language = 0;  // "LanguageSet"
  int sceneIndex = 1;
  std::string sceneName = "Level1";
};

inline std::string readRaceData(const std::string& file) {
  std::filesystem::path p = std::filesystem::path(ZELKAR_CONTENT).parent_path() / "tests" / "race" / "data" / file;
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// A test boat: kinematic, so the test places it; a hull collider for the triggers.
inline std::shared_ptr<engine::Template> testBoat(const std::string& name, const std::string& tag) {
  auto t = std::make_shared<engine::Template>();
  t->path = "test/" + name;
  t->file = "test-boat.json";
  t->doc = nlohmann::json::parse(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(",
      "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 400}],
      "children": [{"name": "Hull", "components": [{"type": "BoxCollider", "size": [1.5, 1, 3]}]},
                   {"name": "Cameras", "children": [{"name": "PlayerCam", "active": false}]}]})");
  return t;
}

class RaceWorld : public TestWorld {
 public:
  explicit RaceWorld(const RaceSetup& s = {}, const std::string& level = "SquareCourse.json") : setup(s) {
    engine::Storage& st = storage();
    st.setInt(state::kRaceTypeDb, s.raceType);
    st.setInt(state::kLapNoDb, s.laps);
    st.setInt(state::kAiRacerNoDb, s.racers);
    st.setInt(state::kDifficultyDb, s.difficulty);
    st.setInt(state::kLanguageSet, s.language);
    load(readRaceData(level));
    zelkar::RaceManager* r = race();
    if (!r) return;
    r->playerCar = testBoat("Speeder", "Player");
    for (const char* n : {"Rival A", "Rival B", "Rival C", "Rival D"}) r->opponentCars.push_back(testBoat(n, "aiship"));
    auto names = std::make_shared<engine::TextAsset>();
    names->text = "Ava\r\nBo\n\nCyd\nDee\n";
    r->racerNames = names;
  }

  /// Builds the level in a scene with the setup's name and build index.
  void load(const std::string& json) {
    engine().resetScene(setup.sceneName, setup.sceneIndex);
    std::vector<engine::Object*> created;
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(scene(), nlohmann::json::parse(json), "test-level.json", created);
    engine::Lifecycle::resume();
    ASSERT_FALSE(err.has_value()) << err->describe();
    engine::SceneLoader::activate(created);
  }

  zelkar::RaceManager* race() { return zelkar::RaceManager::instance.get(); }
  zelkar::RaceUI* ui() { return zelkar::RaceUI::instance.get(); }
  zelkar::RankManager* ranks() { return zelkar::RankManager::instance.get(); }
  zelkar::WaypointCircuit* circuit() { return scene().findObjectOfType<zelkar::WaypointCircuit>(); }

  engine::Object* player() {
    engine::Object* p = scene().findWithTag("Player");
    return p ? p->root() : nullptr;
  }
  zelkar::Statistics* playerStats() {
    engine::Object* p = player();
    return p ? p->getComponent<zelkar::Statistics>() : nullptr;
  }
  std::vector<zelkar::Statistics*> racers() {
    std::vector<zelkar::Statistics*> out;
    scene().findObjectsOfType<zelkar::Statistics>(out);
    return out;
  }
  static zelkar::ProgressTracker* tracker(zelkar::Statistics* s) {
    return s ? s->object().getComponent<zelkar::ProgressTracker>() : nullptr;
  }

  std::string text(const std::string& path) {
    engine::Object* o = scene().find(path);
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool active(const std::string& path) {
    engine::Object* o = scene().find(path);
    return o && o->activeInHierarchy();
  }
  engine::Button* button(const std::string& path) {
    engine::Object* o = scene().find(path);
    return o ? o->getComponent<engine::Button>() : nullptr;
  }

  /// Puts a racer on the course `d` metres from the first point, facing along it.
  void place(engine::Object& racer, float d, float sideways = 0) {
    zelkar::WaypointCircuit::RoutePoint p = circuit()->GetRoutePoint(d);
    engine::Quat facing = engine::math::lookRotation(p.direction);
    racer.transform().setPositionAndRotation(p.position + facing * engine::math::kRight * sideways, facing);
  }

  /// Frames of 1/60 s while the given racers move along the course at their speeds
  /// (metres per second), each frame's pose written before the frame runs.
  void drive(std::map<engine::Object*, float>& distance, const std::map<engine::Object*, float>& speed,
             double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int k = 0; k < n; ++k) {
      const float dt = engine().time().timeScale / 60.0f;
      for (auto& [racer, d] : distance) {
        auto it = speed.find(racer);
        if (it != speed.end()) d += it->second * dt;
        place(*racer, d);
      }
      frames(1);
    }
  }

  /// Where each racer stands, as a distance along the course: the grid lies on the
  /// straight before the first point, so a racer's z is its (negative) distance.
  std::map<engine::Object*, float> onGrid() {
    std::map<engine::Object*, float> d;
    for (zelkar::Statistics* s : racers()) d[&s->object()] = s->transform().position().z;
    return d;
  }

  /// Runs frames until `done` holds (at most `limit` seconds); false when it never did.
  template <class F>
  bool runUntil(F done, double limit) {
    for (int k = 0; k < static_cast<int>(limit * 60); ++k) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  /// Drives (as drive does) until `done` holds, at most `limit` seconds; false when it never did.
  template <class F>
  bool driveUntil(std::map<engine::Object*, float>& distance, const std::map<engine::Object*, float>& speed, F done,
                  double limit) {
    for (int k = 0; k < static_cast<int>(limit * 60); ++k) {
      if (done()) return true;
      drive(distance, speed, 1.0 / 60);
    }
    return done();
  }

  RaceSetup setup;
};

}  // namespace zktest

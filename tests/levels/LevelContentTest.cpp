// The twelve race levels as a racer meets them: each loads without a content error, its
// course is a closed, smooth, simple loop clear of banks and rocks, the grid sits on open
// water behind the finish line, the finish line and the checkpoints cross the course,
// the ramps carry their stunt volumes, every object the race looks up by tag or path is
// there, and a boat carried round the course has its lap counted and beats the
// checkpoint clock. Over the twelve the courses get longer, the bends tighter and the
// ramps more.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Ui.h"
#include "race/Checkpoint.h"
#include "race/RaceManager.h"
#include "race/RaceUI.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"
#include "support/TestWorld.h"
#include "vehicle/SteeringWheel.h"

namespace {

using engine::Object;
using engine::Vec3;

constexpr int kLevelCount = 12;
// Bends a boat takes at 60-80 km/h: no turn sharper than this between consecutive path
// segments, and no circle through three consecutive path points smaller than this.
constexpr float kMaxTurnDegrees = 30;
constexpr float kMinBendRadius = 30;
// Boats are about 4.5 m x 2 m: two slots closer than the boats' diagonal could touch.
constexpr float kBoatDiagonal = 4.93f;
// Room kept free of anything solid around a slot: half a boat's length and a little.
constexpr float kSlotClearance = 2.5f;
// A racer's look-ahead target starts this far ahead of it and registers the next path
// point when within the register distance: a racer standing closer behind the first
// point (on the line) would never register it, and respawn there for a whole lap.
constexpr float kLookAheadForTargetOffset = 20;
constexpr float kRegisterDistance = 10;

float xzLength(Vec3 v) { return std::hypot(v.x, v.z); }

float turnDegrees(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 u = b - a, v = c - b;
  float cosine = (u.x * v.x + u.z * v.z) / (xzLength(u) * xzLength(v));
  return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
}

float circumradius(Vec3 a, Vec3 b, Vec3 c) {
  float ab = xzLength(b - a), bc = xzLength(c - b), ca = xzLength(a - c);
  float cross = std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
  return cross < 1e-6f ? 1e9f : ab * bc * ca / (2 * cross);
}

bool segmentsCross(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  auto orient = [](Vec3 p, Vec3 q, Vec3 r) { return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x); };
  float o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

/// A solid static collider (no body, not a trigger) as a box in its own frame.
struct Solid {
  engine::Mat4 toLocal;
  Vec3 lo, hi;
  bool ramp;
  std::string path;
  float distance(Vec3 p) const {
    Vec3 q(toLocal * engine::Vec4(p, 1));
    Vec3 d = glm::max(glm::max(lo - q, q - hi), Vec3(0));
    return glm::length(d);
  }
};

bool localBounds(const engine::Collider& c, Vec3& lo, Vec3& hi) {
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    lo = c.center - box->size * 0.5f;
    hi = c.center + box->size * 0.5f;
    return true;
  }
  if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c)) {
    if (mesh->mesh == "plane") return false;  // the water surface
    Vec3 s = mesh->size;
    lo = c.center - s * 0.5f;
    hi = c.center + s * 0.5f;
    if (mesh->mesh == "wedge") {  // stands on its base
      lo.y = c.center.y;
      hi.y = c.center.y + s.y;
    }
    return true;
  }
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    lo = c.center - Vec3(sphere->radius);
    hi = c.center + Vec3(sphere->radius);
    return true;
  }
  return false;
}

bool isRamp(const Object& o) {
  auto* mc = o.getComponent<engine::MeshCollider>();
  return mc && mc->mesh == "wedge";
}

/// A level loaded in a running game, with what the checks need.
class LevelWorld {
 public:
  /// `laps`, `racers`, `raceType`: the menu's choices the race reads at its start.
  explicit LevelWorld(int level, int laps = 3, int racers = 5, int raceType = 0) : number(level) {
    w.storage().setInt("LapNoDb", laps);
    w.storage().setInt("AiRacerNoDb", racers);
    w.storage().setInt("RaceTypeDb", raceType);
    auto err = w.engine().loadSceneNow(level);
    loaded = !err.has_value();
    if (!loaded) {
      error = err->describe();
      return;
    }
    w.frames(2);
    if (w.engine().lastLoadError()) {
      loaded = false;
      error = w.engine().lastLoadError()->describe();
      return;
    }
    circuit = scene().findObjectOfType<zelkar::WaypointCircuit>(true);
    race = scene().findObjectOfType<zelkar::RaceManager>(true);
    if (circuit)
      for (const auto& h : circuit->waypointList)
        if (h) points.push_back(h->transform().position());
    scene().forEachObject([&](Object& o) {
      if (o.layer() == engine::layers::kWater && o.getComponent<engine::MeshCollider>()) water = &o;
      for (const auto& comp : o.components()) {
        auto* c = dynamic_cast<engine::Collider*>(comp.get());
        // Bodies (boats, crates) move; water is what boats ride on.
        if (!c || c->isTrigger || o.getComponentInParent<engine::Rigidbody>() || o.layer() == engine::layers::kWater)
          continue;
        Solid s;
        if (!localBounds(*c, s.lo, s.hi)) continue;
        s.toLocal = glm::inverse(o.transform().localToWorld());
        s.ramp = isRamp(o);
        s.path = o.path();
        solids.push_back(s);
      }
    });
  }

  engine::Scene& scene() { return w.scene(); }

  std::vector<Object*> tagged(std::string_view tag) {
    std::vector<Object*> out;
    scene().forEachObject([&](Object& o) {
      if (o.tag() == tag) out.push_back(&o);
    });
    return out;
  }

  /// Where the path crosses the plane z = 0 of `gate`'s frame nearest to the gate's
  /// middle, in that frame, or false when it never does.
  bool pathCrossing(const Object& gate, Vec3& local, Vec3& direction) const {
    const auto& t = gate.transform();
    bool found = false;
    for (std::size_t k = 0; k < points.size(); ++k) {
      Vec3 a = t.inverseTransformPoint(points[k]);
      Vec3 b = t.inverseTransformPoint(points[(k + 1) % points.size()]);
      if ((a.z < 0) == (b.z < 0) && a.z != 0) continue;
      float f = a.z == b.z ? 0 : a.z / (a.z - b.z);
      Vec3 at = a + (b - a) * f;
      if (found && std::abs(at.x) >= std::abs(local.x)) continue;
      local = at;
      direction = engine::math::normalized(b - a);
      found = true;
    }
    return found;
  }

  float minBendRadius() const {
    float best = 1e9f;
    for (std::size_t k = 0; k < points.size(); ++k)
      best = std::min(best, circumradius(points[k], points[(k + 1) % points.size()], points[(k + 2) % points.size()]));
    return best;
  }

  int rampCount() {
    int n = 0;
    scene().forEachObject([&](Object& o) { n += isRamp(o) ? 1 : 0; });
    return n;
  }

  int number;
  zktest::TestWorld w;
  bool loaded = false;
  std::string error;
  zelkar::WaypointCircuit* circuit = nullptr;
  zelkar::RaceManager* race = nullptr;
  std::vector<Vec3> points;
  Object* water = nullptr;
  std::vector<Solid> solids;
};

// The checks that only look share one loaded level per level number (loading builds
// the physics and navigation of a whole course); the driving tests load their own.
class LevelContent : public ::testing::TestWithParam<int> {
 protected:
  static LevelWorld& level(int n) {
    auto& slot = cache()[n];
    if (!slot) slot = std::make_unique<LevelWorld>(n);
    return *slot;
  }
  static void TearDownTestSuite() { cache().clear(); }

 private:
  static std::map<int, std::unique_ptr<LevelWorld>>& cache() {
    static std::map<int, std::unique_ptr<LevelWorld>> loaded;
    return loaded;
  }
};

#define LOAD_LEVEL(lv)                                                 \
  LevelWorld& lv = level(GetParam());                                  \
  ASSERT_TRUE(lv.loaded) << "Level" << GetParam() << ": " << lv.error; \
  ASSERT_TRUE(lv.circuit) << "no WaypointCircuit";                     \
  ASSERT_TRUE(lv.race) << "no RaceManager"

TEST_P(LevelContent, PathIsClosedSmoothAndSimple) {
  LOAD_LEVEL(lv);
  const auto& p = lv.points;
  const std::size_t n = p.size();
  ASSERT_GE(n, 20u);
  // Closed: the segment back to the first point is an ordinary one.
  float longest = 0, shortest = 1e9f;
  for (std::size_t k = 0; k < n; ++k) {
    float len = xzLength(p[(k + 1) % n] - p[k]);
    longest = std::max(longest, len);
    shortest = std::min(shortest, len);
  }
  EXPECT_LT(longest, 1.5f * shortest) << "uneven path spacing (an open end?)";
  for (std::size_t k = 0; k < n; ++k) {
    Vec3 a = p[k], b = p[(k + 1) % n], c = p[(k + 2) % n];
    EXPECT_LE(turnDegrees(a, b, c), kMaxTurnDegrees) << "sharp turn at path point " << (k + 1) % n;
    EXPECT_GE(circumradius(a, b, c), kMinBendRadius) << "tight bend at path point " << (k + 1) % n;
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      EXPECT_FALSE(segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
          << "the course crosses itself between points " << i << " and " << j;
    }
  // The race's respawn nodes are the same points, in the same order.
  Object* container = lv.race->pathContainer.get();
  ASSERT_TRUE(container);
  ASSERT_EQ(container->children().size(), n);
  for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(container->children()[k], lv.circuit->waypointList[k].get());
}

TEST_P(LevelContent, RacingLineRunsOnOpenWater) {
  LOAD_LEVEL(lv);
  ASSERT_TRUE(lv.water);
  auto* plane = lv.water->getComponent<engine::MeshCollider>();
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->mesh, "plane");
  EXPECT_FALSE(plane->isTrigger);
  auto* look = lv.water->getComponent<engine::MeshRenderer>();
  ASSERT_TRUE(look && look->material());
  EXPECT_EQ(look->material()->shader, "water");
  const Vec3 centre = lv.water->transform().position();
  const float length = lv.circuit->lastPointDistance() + xzLength(lv.points.front() - lv.points.back());
  int banks = 0;
  for (const Solid& s : lv.solids) banks += s.ramp ? 0 : 1;
  EXPECT_GT(banks, static_cast<int>(length / 10)) << "too few banks for the course";
  for (float d = 0; d < length; d += 2) {
    Vec3 at = lv.circuit->GetRoutePosition(d);
    ASSERT_LT(std::abs(at.x - centre.x), plane->size.x / 2 - 50) << "the course leaves the water at " << d;
    ASSERT_LT(std::abs(at.z - centre.z), plane->size.z / 2 - 50) << "the course leaves the water at " << d;
    Vec3 probe(at.x, centre.y + 0.5f, at.z);
    for (const Solid& s : lv.solids) {
      // Ramps sit beside the line, so that a respawn on a path point never lands in one;
      // banks, rocks and buoys keep well clear of it.
      float clearance = s.ramp ? 0.5f : 4.0f;
      ASSERT_GT(s.distance(probe), clearance) << s.path << " stands on the racing line at " << d << " m";
    }
  }
}

TEST_P(LevelContent, GridSlotsSitOnWaterBehindTheLineFacingAlongTheCourse) {
  LOAD_LEVEL(lv);
  Object* grid = lv.race->spawnpointContainer.get();
  ASSERT_TRUE(grid);
  std::vector<Object*> finish = lv.tagged("FinishLine");
  ASSERT_EQ(finish.size(), 1u);
  const auto& line = finish[0]->transform();
  auto* lineBox = finish[0]->getComponent<engine::BoxCollider>();
  ASSERT_TRUE(lineBox);
  const auto& slots = grid->children();
  ASSERT_GE(slots.size(), 5u);
  ASSERT_TRUE(lv.water);
  const Vec3 waterCentre = lv.water->transform().position();
  const Vec3 waterSize = lv.water->getComponent<engine::MeshCollider>()->size;
  engine::PhysicsWorld* physics = lv.w.engine().physics();
  ASSERT_TRUE(physics);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    SCOPED_TRACE("slot " + slots[k]->name());
    const Vec3 at = slots[k]->transform().position();
    // On the water surface and inside the water.
    EXPECT_GT(at.y, waterCentre.y);
    EXPECT_LT(at.y, waterCentre.y + 1.5f);
    EXPECT_LT(std::abs(at.x - waterCentre.x), waterSize.x / 2);
    EXPECT_LT(std::abs(at.z - waterCentre.z), waterSize.z / 2);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics->raycast(at + Vec3(0, 30, 0), Vec3(0, -1, 0), 40, hit, 1u << engine::layers::kWater));
    EXPECT_LT(hit.point.y, at.y);
    // Nothing solid where the boat will be.
    for (const Solid& s : lv.solids)
      EXPECT_GT(s.distance(at + Vec3(0, 0.5f, 0)), kSlotClearance) << "inside " << s.path;
    // Behind the line, within its span, facing along the course.
    Vec3 local = line.inverseTransformPoint(at);
    EXPECT_LT(local.z, -(kLookAheadForTargetOffset - kRegisterDistance + 1)) << "too close behind the line";
    EXPECT_LT(std::abs(local.x), lineBox->size.x / 2 - 2);
    EXPECT_GT(glm::dot(slots[k]->transform().forward(), line.forward()), 0.97f);
    for (std::size_t j = k + 1; j < slots.size(); ++j)
      EXPECT_GT(glm::length(slots[j]->transform().position() - at), kBoatDiagonal)
          << "too close to " << slots[j]->name();
  }
}

TEST_P(LevelContent, FinishLineAndCheckpointsCrossTheCourse) {
  LOAD_LEVEL(lv);
  std::vector<Object*> gates = lv.tagged("FinishLine");
  ASSERT_EQ(gates.size(), 1u);
  // The finish is at the first path point: a lap is measured from the line.
  Vec3 first = gates[0]->transform().inverseTransformPoint(lv.points.front());
  EXPECT_LT(std::abs(first.z), 1.5f);
  EXPECT_LT(std::abs(first.x), 1.5f);
  Object* checkpoints = lv.scene().find("CheckPointObjects");
  ASSERT_TRUE(checkpoints);
  EXPECT_EQ(checkpoints->parent(), nullptr);
  EXPECT_EQ(lv.race->checkpointContainer.get(), checkpoints);
  ASSERT_GE(checkpoints->children().size(), 3u);
  for (Object* c : checkpoints->children()) {
    auto* cp = c->getComponent<zelkar::Checkpoint>();
    ASSERT_TRUE(cp) << c->path();
    EXPECT_GT(cp->timeToAdd, 0);
    gates.push_back(c);
  }
  for (Object* g : gates) {
    SCOPED_TRACE(g->path());
    auto* box = g->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    Vec3 local, direction;
    ASSERT_TRUE(lv.pathCrossing(*g, local, direction));
    EXPECT_LT(std::abs(local.x), 2.0f) << "crosses off its middle";
    EXPECT_GT(direction.z, 0.95f) << "not across the course";
    EXPECT_GT(box->size.x, 24.0f) << "does not span the course";
    EXPECT_GT(local.y, box->center.y - box->size.y / 2);
    EXPECT_LT(local.y, box->center.y + box->size.y / 2);
  }
}

TEST_P(LevelContent, RampsCarryTheirStuntVolumes) {
  LOAD_LEVEL(lv);
  int ramps = 0, volumes = 0;
  lv.scene().forEachObject([&](Object& o) {
    if (!isRamp(o)) return;
    ++ramps;
    EXPECT_EQ(o.layer(), engine::layers::kDefault) << o.path();
    EXPECT_TRUE(o.getComponent<engine::MeshRenderer>()) << o.path();
  });
  // Leaving a lip volume starts an air phase: the ramp's lip lies inside it.
  for (const char* tag : {"inAir", "RightinAir", "LeftinAir", "inAirShort"}) {
    for (Object* v : lv.tagged(tag)) {
      SCOPED_TRACE(v->path());
      ++volumes;
      auto* box = v->getComponent<engine::BoxCollider>();
      ASSERT_TRUE(box && box->isTrigger);
      Object* ramp = v->parent();
      ASSERT_TRUE(ramp && isRamp(*ramp));
      Vec3 s = ramp->getComponent<engine::MeshCollider>()->size;
      Vec3 probe = std::string_view(tag) == "inAirShort" ? Vec3(0, s.y, 0) : Vec3(0, s.y, s.z / 2);
      Vec3 q = v->transform().inverseTransformPoint(ramp->transform().transformPoint(probe)) - box->center;
      EXPECT_LE(std::abs(q.x), box->size.x / 2);
      EXPECT_LE(std::abs(q.y), box->size.y / 2);
      EXPECT_LE(std::abs(q.z), box->size.z / 2);
    }
  }
  EXPECT_GE(ramps, 1);
  EXPECT_EQ(volumes, ramps) << "one stunt volume per ramp";
  // Heading volumes turn the boat along the course: level, and along the path.
  std::vector<Object*> headings = lv.tagged("playerdirectionRight");
  EXPECT_EQ(static_cast<int>(headings.size()), ramps);
  for (Object* h : headings) {
    auto* box = h->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box && box->isTrigger) << h->path();
    Vec3 f = h->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-3) << h->path();
    Vec3 at = h->transform().position();
    std::size_t near = 0;
    for (std::size_t k = 1; k < lv.points.size(); ++k)
      if (xzLength(lv.points[k] - at) < xzLength(lv.points[near] - at)) near = k;
    Vec3 along = engine::math::normalized(lv.points[(near + 1) % lv.points.size()] - lv.points[near]);
    EXPECT_GT(glm::dot(f, along), 0.97f) << h->path();
  }
}

enum class Kind { Object, Trigger, Crate, Text, Button, Pedal, PedalAndButton, RadialButton, Wheel };

struct Lookup {
  const char* what;  // a tag, or a path from the scene root
  bool isTag;
  Kind kind;
};

// Every tag and interface path the race, the boat and the vehicle look up in a level.
// "Player" is on the boat template and "nos" on the boat's flames, so neither is here.
const Lookup kLookups[] = {
    {"FinishLine", true, Kind::Trigger},
    {"inAir", true, Kind::Trigger},
    {"playerdirectionRight", true, Kind::Trigger},
    {"crate", true, Kind::Crate},
    {"NitroTrigger", true, Kind::Trigger},
    {"ADS", true, Kind::Object},
    {"CheckPointObjects", false, Kind::Object},
    {"Canvas/CashUIPanel", false, Kind::Object},
    {"Canvas/CashUIPanel/CashAddText", false, Kind::Text},
    {"Canvas/Starting Grid Panel", false, Kind::Object},
    {"VantorCanvas/Respawn_UI", false, Kind::Button},
    {"VantorCanvas/Pause_UI", false, Kind::Button},
    {"VantorCanvas/Camera_UI", false, Kind::Button},
    {"VantorCanvas/Controller Buttons/Gas", false, Kind::PedalAndButton},
    {"VantorCanvas/Controller Buttons/Brake", false, Kind::PedalAndButton},
    {"VantorCanvas/Controller Buttons/Handbrake", false, Kind::PedalAndButton},
    {"VantorCanvas/Controller Buttons/Left", false, Kind::Pedal},
    {"VantorCanvas/Controller Buttons/Right", false, Kind::Pedal},
    {"VantorCanvas/Controller Buttons/Change Camera Button", false, Kind::Button},
    {"VantorCanvas/Controller Buttons/NOSBoat/NOSimage", false, Kind::RadialButton},
    {"VantorCanvas/Controller Buttons/ForwardImage", false, Kind::Object},
    {"VantorCanvas/Controller Buttons/ReverseImage", false, Kind::Object},
    {"VantorCanvas/Controller Buttons/NeutralImage", false, Kind::Object},
    {"VantorCanvas/Dashboard", false, Kind::Object},
    {"VantorCanvas/Dashboard/Speed", false, Kind::Text},
    {"VantorCanvas/SteeringWheelPanel", false, Kind::Object},
    {"VantorCanvas/SteeringWheelPanel/Wheel", false, Kind::Wheel},
};

::testing::AssertionResult hasKind(const Object& o, Kind kind) {
  auto fail = [&](const char* what) { return ::testing::AssertionFailure() << o.path() << " lacks " << what; };
  switch (kind) {
    case Kind::Object:
      return ::testing::AssertionSuccess();
    case Kind::Trigger: {
      auto* b = o.getComponent<engine::BoxCollider>();
      return b && b->isTrigger ? ::testing::AssertionSuccess() : fail("a trigger BoxCollider");
    }
    case Kind::Crate: {
      auto* m = o.getComponent<engine::MeshRenderer>();
      if (!o.getComponent<engine::Rigidbody>()) return fail("a Rigidbody");
      if (!o.getComponent<engine::BoxCollider>() || o.getComponent<engine::BoxCollider>()->isTrigger)
        return fail("a solid BoxCollider");
      return m && m->mesh == "crate" ? ::testing::AssertionSuccess() : fail("a crate mesh");
    }
    case Kind::Text:
      return o.getComponent<engine::Text>() ? ::testing::AssertionSuccess() : fail("a Text");
    case Kind::Button:
      return o.getComponent<engine::Button>() ? ::testing::AssertionSuccess() : fail("a Button");
    case Kind::Pedal:
      return o.getComponent<engine::PedalButton>() && o.getComponent<engine::Image>()
                 ? ::testing::AssertionSuccess()
                 : fail("a PedalButton and an Image");
    case Kind::PedalAndButton:
      return o.getComponent<engine::PedalButton>() && o.getComponent<engine::Image>() &&
                     o.getComponent<engine::Button>()
                 ? ::testing::AssertionSuccess()
                 : fail("a PedalButton, an Image and a Button");
    case Kind::RadialButton: {
      auto* img = o.getComponent<engine::Image>();
      return img && img->fillMethod == engine::FillMethod::Radial360 && o.getComponent<engine::Button>()
                 ? ::testing::AssertionSuccess()
                 : fail("a radial Image and a Button");
    }
    case Kind::Wheel:
      return o.getComponent<zelkar::SteeringWheel>() ? ::testing::AssertionSuccess() : fail("a SteeringWheel");
  }
  return fail("?");
}

TEST_P(LevelContent, EveryLookedUpTagAndPathExists) {
  LOAD_LEVEL(lv);
  for (const Lookup& l : kLookups) {
    SCOPED_TRACE(l.what);
    std::vector<Object*> found;
    if (l.isTag) {
      found = lv.tagged(l.what);
    } else if (Object* o = lv.scene().find(l.what)) {
      found.push_back(o);
    }
    ASSERT_FALSE(found.empty()) << "missing";
    for (Object* o : found) EXPECT_TRUE(hasKind(*o, l.kind));
  }
  EXPECT_TRUE(lv.scene().findObjectOfType<engine::Light>(true));
  EXPECT_TRUE(lv.scene().findObjectOfType<engine::Camera>(true));
  EXPECT_TRUE(lv.w.engine().assets().text("text/RacerNames")) << "no content/text/RacerNames.txt";
}

TEST_P(LevelContent, RaceDisplayHasEveryPanelAndText) {
  LOAD_LEVEL(lv);
  auto* ui = lv.scene().findObjectOfType<zelkar::RaceUI>(true);
  ASSERT_TRUE(ui);
  using zelkar::RaceUI;
  const std::pair<const char*, engine::Handle<engine::Object> RaceUI::*> panels[] = {
      {"startingGridPanel", &RaceUI::startingGridPanel},
      {"racePanel", &RaceUI::racePanel},
      {"pausePanel", &RaceUI::pausePanel},
      {"failRacePanel", &RaceUI::failRacePanel},
      {"raceCompletePanel", &RaceUI::raceCompletePanel},
      {"raceResultsPanel", &RaceUI::raceResultsPanel},
  };
  for (const auto& [name, member] : panels) EXPECT_TRUE((ui->*member).get()) << name;
  const std::pair<const char*, engine::Handle<engine::Text> RaceUI::*> labels[] = {
      {"positionText", &RaceUI::positionText},
      {"lapText", &RaceUI::lapText},
      {"currentLapTimeText", &RaceUI::currentLapTimeText},
      {"totalTimeText", &RaceUI::totalTimeText},
      {"previousLapTimeText", &RaceUI::previousLapTimeText},
      {"bestLapTimeText", &RaceUI::bestLapTimeText},
      {"checkpointText", &RaceUI::checkpointText},
      {"countdownText", &RaceUI::countdownText},
      {"finishedText", &RaceUI::finishedText},
      {"raceInfoText", &RaceUI::raceInfoText},
      {"wrongwayText", &RaceUI::wrongwayText},
      {"failTitle", &RaceUI::failTitle},
      {"failReason", &RaceUI::failReason},
  };
  for (const auto& [name, member] : labels) EXPECT_TRUE((ui->*member).get()) << name;
  // One results row per racer the grid can hold.
  EXPECT_GE(ui->raceResults.size(), lv.race->spawnpointContainer->children().size());
  for (const auto& row : ui->raceResults) {
    ASSERT_TRUE(row.get());
    for (const char* cell : {"Position", "Name", "Time"}) EXPECT_TRUE(row->find(cell)) << row->path() << "/" << cell;
  }
  EXPECT_EQ(ui->rewardTexts.size(), 3u);
}

// Carries the player's boat round the racing line at `speed` (m/s), from where it
// stands until `past` metres beyond the line after one whole lap, one physics step a
// frame. `each` runs after every frame with the distance reached.
template <class Each>
void driveTheLap(LevelWorld& lv, float speed, float past, Each&& each) {
  auto* ui = lv.scene().findObjectOfType<zelkar::RaceUI>(true);
  ASSERT_TRUE(ui);
  ui->StartCountdown();
  constexpr int kFps = 50;
  for (int i = 0; i < 10 * kFps && !lv.race->raceStarted; ++i) lv.w.frames(1, kFps);
  ASSERT_TRUE(lv.race->raceStarted);
  Object* boat = lv.scene().findWithTag("Player");
  ASSERT_TRUE(boat);
  auto* body = boat->getComponent<engine::Rigidbody>();
  ASSERT_TRUE(body);
  const float length = lv.circuit->lastPointDistance() + xzLength(lv.points.front() - lv.points.back());
  float d = 0;  // where the boat stands now along the course: just behind the line
  for (float s = 0, best = 1e9f; s < length; s += 0.5f) {
    float gap = xzLength(lv.circuit->GetRoutePosition(s) - boat->transform().position());
    if (gap < best) best = gap, d = s;
  }
  if (d > length / 2) d -= length;
  for (; d < length + past; d += speed / kFps) {
    auto p = lv.circuit->GetRoutePoint(d);
    boat->transform().setPositionAndRotation(p.position + Vec3(0, 0.3f, 0), engine::math::lookRotation(p.direction));
    body->setVelocity(p.direction * speed);
    body->setAngularVelocity(Vec3(0));
    lv.w.frames(1, kFps);
    each(d, length);
  }
}

// A one-lap circuit race: the first crossing of the line (from the grid) is no lap,
// the crossing after one whole lap is, and first place wins: "Next" and, 7 s later,
// the results.
TEST_P(LevelContent, ALapDrivenFromTheGridCountsAndWins) {
  LevelWorld lv(GetParam(), /*laps=*/1, /*racers=*/5);
  ASSERT_TRUE(lv.loaded) << lv.error;
  ASSERT_TRUE(lv.circuit && lv.race);
  zelkar::Statistics* stats = nullptr;
  bool countedEarly = false;
  driveTheLap(lv, 30, 40, [&](float d, float length) {
    if (!stats) stats = lv.scene().findWithTag("Player")->getComponent<zelkar::Statistics>();
    if (d < length - 50 && stats->lap != 1) countedEarly = true;
  });
  ASSERT_TRUE(stats);
  EXPECT_FALSE(countedEarly) << "a lap was counted before the boat had gone round";
  EXPECT_TRUE(stats->finishedRace);
  EXPECT_TRUE(lv.race->raceCompleted);
  EXPECT_EQ(stats->rank, 1);
  EXPECT_EQ(lv.w.storage().getInt("Next"), 1);
  lv.w.run(7.5, 50);
  auto* ui = lv.scene().findObjectOfType<zelkar::RaceUI>(true);
  ASSERT_TRUE(ui && ui->raceCompletePanel.get());
  EXPECT_TRUE(ui->raceCompletePanel->activeInHierarchy());
}

// A one-lap checkpoint race at 72 km/h: every gate is passed and tops the clock up in
// time, so the boat is never timed out and finishes.
TEST_P(LevelContent, ACheckpointRaceAt72KmhBeatsTheClock) {
  LevelWorld lv(GetParam(), /*laps=*/1, /*racers=*/1, /*raceType=*/1);
  ASSERT_TRUE(lv.loaded) << lv.error;
  ASSERT_TRUE(lv.circuit && lv.race);
  Object* gates = lv.scene().find("CheckPointObjects");
  ASSERT_TRUE(gates);
  zelkar::Statistics* stats = nullptr;
  int mostGates = 0;
  driveTheLap(lv, 20, 10, [&](float, float) {
    if (!stats) stats = lv.scene().findWithTag("Player")->getComponent<zelkar::Statistics>();
    mostGates = std::max(mostGates, stats->checkpoint);
  });
  ASSERT_TRUE(stats);
  EXPECT_TRUE(gates->activeInHierarchy());
  EXPECT_EQ(mostGates, static_cast<int>(gates->children().size()));
  EXPECT_FALSE(stats->knockedOut);
  EXPECT_TRUE(stats->finishedRace);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelContent, ::testing::Range(1, kLevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(LevelSet, CoursesGrowLongerTighterAndRampier) {
  std::vector<float> lengths, radii;
  std::vector<int> ramps;
  std::vector<std::string> stuntTags;
  for (int n = 1; n <= kLevelCount; ++n) {
    LevelWorld lv(n);
    ASSERT_TRUE(lv.loaded) << "Level" << n << ": " << lv.error;
    ASSERT_TRUE(lv.circuit);
    lengths.push_back(lv.circuit->lastPointDistance() + xzLength(lv.points.front() - lv.points.back()));
    radii.push_back(lv.minBendRadius());
    ramps.push_back(lv.rampCount());
    for (const char* tag : {"inAir", "inAirShort", "RightinAir", "LeftinAir"})
      if (!lv.tagged(tag).empty()) stuntTags.push_back(tag);
  }
  for (int k = 1; k < kLevelCount; ++k) {
    EXPECT_GT(lengths[k], lengths[k - 1]) << "Level" << k + 1 << " is not longer than Level" << k;
    EXPECT_GE(ramps[k], ramps[k - 1]) << "Level" << k + 1 << " has fewer ramps than Level" << k;
    EXPECT_LE(radii[k], radii[k - 1] + 1) << "Level" << k + 1 << " bends more gently than Level" << k;
  }
  EXPECT_GT(ramps.back(), ramps.front());
  EXPECT_LT(radii.back(), radii.front() * 0.6f);
  // Every stunt of the player's boat can be met somewhere.
  for (const char* tag : {"inAir", "inAirShort", "RightinAir", "LeftinAir"})
    EXPECT_NE(std::find(stuntTags.begin(), stuntTags.end(), tag), stuntTags.end()) << tag;
}

}  // namespace

// However Bullet's manifolds hand in their points, each pair's collision enter carries
// that pair's points in the order they came, and every pair is told once on each side.
#include "engine/physics/BodySet.h"
#include "engine/physics/ContactTracker.h"
#include "physics/PhysicsScene.h"

#include <ostream>
#include <string>

using namespace engine;
using zktest::PhysicsProbe;

namespace {

struct Arrivals {
  const char* name;
  std::vector<int> pairs;  // which pair each point belongs to, in arrival order
};

void PrintTo(const Arrivals& a, std::ostream* os) { *os << a.name; }

class ContactOrder : public ::testing::TestWithParam<Arrivals> {};

// Four boxes far apart, each with a probe: pairs A-B and C-D, whose contacts the
// tests feed the tracker by hand.
struct FourBoxes {
  Object* objects[4];
  PhysicsProbe* probes[4];
  ColliderRecord* records[4];
  explicit FourBoxes(zktest::PhysicsScene& w)
      : objects{w.box("A", {0, 0, 0}, {1, 1, 1}), w.box("B", {0, 0, 5}, {1, 1, 1}), w.box("C", {0, 0, 10}, {1, 1, 1}),
                w.box("D", {0, 0, 15}, {1, 1, 1})} {
    for (int i = 0; i < 4; ++i) {
      probes[i] = objects[i]->addComponent<PhysicsProbe>();
      records[i] = BodySet::recordOf(*objects[i]->getComponent<BoxCollider>());
    }
  }
};


TEST_P(ContactOrder, EachPairGetsItsPointsInArrivalOrder) {
  zktest::PhysicsScene w;
  // Two pairs, far apart; the world never sees them touch, the tracker is fed by hand.
  FourBoxes boxes(w);
  auto& [objects, probes, records] = boxes;
  for (ColliderRecord* r : records) ASSERT_NE(r, nullptr);
  ContactTracker tracker;
  tracker.beginStep();
  std::vector<float> sent[2];
  const std::vector<int>& order = GetParam().pairs;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int p = order[k];
    const float x = static_cast<float>(k);
    // The later-enabled collider first, as Bullet may list it.
    tracker.addContact(*records[2 * p + 1], *records[2 * p], Vec3(x, 0, 0), Vec3(0, 1, 0), Vec3(0));
    sent[p].push_back(x);
  }
  tracker.endStep();
  tracker.dispatch();

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(objects[i]->name());
    ASSERT_EQ(probes[i]->count("collision enter"), 1);
    const Collision& c = probes[i]->first("collision enter")->collision;
    EXPECT_EQ(c.object, objects[i ^ 1]);
    std::vector<float> got;
    for (const ContactPoint& pt : c.contacts) got.push_back(pt.point.x);
    EXPECT_EQ(got, sent[i / 2]);
  }
  EXPECT_EQ(tracker.pairCount(), 2u);
}

// The tracker keeps the order it found for the keys of one step and uses it again while
// the keys come as they did: steps that repeat an arrival order, and steps that change
// it, must each hand every pair its own points.
TEST(ContactOrder, RepeatedAndChangedArrivalsKeepEachPairsPoints) {
  zktest::PhysicsScene w;
  FourBoxes boxes(w);
  auto& [objects, probes, records] = boxes;
  for (ColliderRecord* r : records) ASSERT_NE(r, nullptr);
  // Each step feeds one arrival order; a step without contacts between them ends both
  // pairs, so that the next one enters again with its points.
  const std::vector<std::vector<int>> steps = {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 1, 1, 0}, {0, 1, 0, 1, 1, 0},
                                               {1, 0, 0, 1},    {1, 1, 0, 0, 0}, {0, 1, 0},       {1, 0, 1}};
  ContactTracker tracker;
  float x = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    for (PhysicsProbe* p : probes) p->events.clear();
    tracker.beginStep();
    std::vector<float> sent[2];
    for (int p : steps[s]) {
      tracker.addContact(*records[2 * p + 1], *records[2 * p], Vec3(x, 0, 0), Vec3(0, 1, 0), Vec3(0));
      sent[p].push_back(x++);
    }
    tracker.endStep();
    tracker.dispatch();
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(probes[i]->count("collision enter"), 1) << objects[i]->name();
      std::vector<float> got;
      for (const ContactPoint& pt : probes[i]->first("collision enter")->collision.contacts) got.push_back(pt.point.x);
      EXPECT_EQ(got, sent[i / 2]) << objects[i]->name();
    }
    tracker.beginStep();
    tracker.endStep();
    tracker.dispatch();
  }
  // The same arrivals step after step without a gap: the pairs just go on touching,
  // which they only do if every step's keys came out in key order.
  for (PhysicsProbe* p : probes) p->events.clear();
  for (const std::vector<int>& step : steps) {
    tracker.beginStep();
    for (int p : step)
      tracker.addContact(*records[2 * p + 1], *records[2 * p], Vec3(x++, 0, 0), Vec3(0, 1, 0), Vec3(0));
    tracker.endStep();
    tracker.dispatch();
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(probes[i]->sequence(), std::vector<std::string>{"collision enter"}) << objects[i]->name();
    EXPECT_EQ(probes[i]->count("collision enter"), 1) << objects[i]->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ContactOrder,
                         ::testing::Values(Arrivals{"InOrder", {0, 0, 1, 1}}, Arrivals{"PairsSwapped", {1, 1, 0, 0, 0}},
                                           Arrivals{"SplitRuns", {0, 1, 0, 1, 1, 0}},
                                           Arrivals{"OnePairSplit", {1, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

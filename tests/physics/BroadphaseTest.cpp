// Our broadphase answers most searches of the static tree from the leaves kept around
// each moving object. It must make exactly Bullet's pairs: the same pairs in the same
// order, with Bullet's own counters the same, step after step, whatever the movers do.
#include "engine/physics/Broadphase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// What happens to the scene during a run, the same in both broadphases.
enum class Event { None, MoveScenery, RemoveScenery, AddScenery, Teleport, NotFinite };

struct Case {
  const char* name;
  float speed;  // metres per step of the movers (a boat at full speed makes about half a metre)
  Event event;
  int eventStep;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// A field of scenery boxes, left to settle into the static tree, and three boxes
// driving through it along curves.
template <class Phase>
struct Field {
  Phase phase;
  std::vector<btBroadphaseProxy*> scenery;
  std::vector<btBroadphaseProxy*> movers;
  int user = 0;  // proxies need a client pointer; nothing reads it

  btBroadphaseProxy* add(btVector3 lo, btVector3 hi) {
    return phase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &user, 1, -1, nullptr);
  }

  Field() {
    for (int x = 0; x < 20; ++x)
      for (int z = 0; z < 20; ++z) {
        const btVector3 at(x * 2.5f, (x * 7 + z * 3) % 5 * 0.2f, z * 2.5f);
        scenery.push_back(add(at - btVector3(0.5f, 0.5f, 0.5f), at + btVector3(0.6f, 0.5f + 0.1f * (z % 3), 0.5f)));
      }
    for (int i = 0; i < 3; ++i) movers.push_back(add(moverBounds(i, 0, 0).first, moverBounds(i, 0, 0).second));
    for (int s = 0; s < 300; ++s) phase.calculateOverlappingPairs(nullptr);
  }

  static std::pair<btVector3, btVector3> moverBounds(int i, int step, float speed) {
    const float t = step * speed;
    const btVector3 c(5 + i * 9 + t * std::cos(0.3f * i + 0.02f * t), 0.5f,
                      3 + t * std::sin(0.5f + 0.4f * i) + 4 * std::sin(0.05f * t));
    const btVector3 half(1.2f + 0.3f * i, 0.6f, 2.1f);
    return {c - half, c + half};
  }

  void step(const Case& c, int s) {
    if (s == c.eventStep) apply(c.event);
    for (std::size_t i = 0; i < movers.size(); ++i) {
      auto [lo, hi] = moverBounds(static_cast<int>(i), s, c.speed);
      if (c.event == Event::Teleport && s >= c.eventStep && i == 0) {
        lo += btVector3(30, 0, 30);
        hi += btVector3(30, 0, 30);
      }
      if (c.event == Event::NotFinite && s == c.eventStep && i == 1) hi.setX(std::numeric_limits<float>::quiet_NaN());
      phase.setAabb(movers[i], lo, hi, nullptr);
    }
    phase.calculateOverlappingPairs(nullptr);
  }

  void apply(Event e) {
    switch (e) {
      case Event::MoveScenery:  // scenery moved by game code leaves the static tree for a while
        phase.setAabb(scenery[45], btVector3(9, 0, 9), btVector3(11, 2, 11), nullptr);
        break;
      case Event::RemoveScenery:
        phase.destroyProxy(scenery[60], nullptr);
        phase.destroyProxy(scenery[61], nullptr);
        break;
      case Event::AddScenery: scenery.push_back(add(btVector3(12, 0, 12), btVector3(14, 1, 14))); break;
      default: break;
    }
  }

  // The pairs as Bullet's pair cache holds them, in its order, by proxy id.
  std::vector<std::pair<int, int>> pairs() {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& a = phase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < a.size(); ++i) out.emplace_back(a[i].m_pProxy0->getUid(), a[i].m_pProxy1->getUid());
    return out;
  }
};

class BroadphaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(BroadphaseTest, MakesBulletsPairsInBulletsOrder) {
  const Case& c = GetParam();
  Field<btDbvtBroadphase> bullet;
  Field<Broadphase> ours;
  ASSERT_EQ(bullet.pairs(), ours.pairs());
  std::size_t most = 0;
  for (int s = 1; s <= 400; ++s) {
    bullet.step(c, s);
    ours.step(c, s);
    const auto expected = bullet.pairs();
    ASSERT_EQ(expected, ours.pairs()) << "step " << s;
    ASSERT_EQ(bullet.phase.m_newpairs, ours.phase.m_newpairs) << "step " << s;
    ASSERT_EQ(bullet.phase.m_updates_done, ours.phase.m_updates_done) << "step " << s;
    ASSERT_EQ(bullet.phase.m_cid, ours.phase.m_cid) << "step " << s;
    most = std::max(most, expected.size());
  }
  EXPECT_GT(most, 3u);  // the movers did meet scenery
  // Most searches were answered from the neighbourhoods, not the tree.
  EXPECT_GT(ours.phase.nearHits(), ours.phase.treeSearches());
}

INSTANTIATE_TEST_SUITE_P(Movers, BroadphaseTest,
                         ::testing::Values(Case{"crawl", 0.02f, Event::None, 0}, Case{"cruise", 0.3f, Event::None, 0},
                                           Case{"race", 0.5f, Event::None, 0},
                                           Case{"sceneryMoved", 0.3f, Event::MoveScenery, 120},
                                           Case{"sceneryRemoved", 0.3f, Event::RemoveScenery, 90},
                                           Case{"sceneryAdded", 0.3f, Event::AddScenery, 150},
                                           Case{"teleport", 0.3f, Event::Teleport, 200},
                                           Case{"notFinite", 0.3f, Event::NotFinite, 100}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

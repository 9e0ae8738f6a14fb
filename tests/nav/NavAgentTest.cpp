// Navigation on the water: the mesh is built from layer-10 surfaces minus obstacles, and
// an agent's desired velocity leads its boat around an island to its destination.
#include "physics/PhysicsScene.h"

using namespace engine;

namespace {

// Drives its object along the desired velocity of the agent on its "Navigator" child,
// the way an opponent boat follows its navigator.
class Follower : public Behaviour {
 public:
  Vec3 target{0};
  NavAgent* agent = nullptr;
  std::vector<Vec3> track;
  void fixedUpdate() override {
    if (agent->isOnNavMesh()) agent->setDestination(target);
    Vec3 v = agent->desiredVelocity();
    transform().setPosition(transform().position() + Vec3(v.x, 0, v.z) * time().deltaTime);
    track.push_back(transform().position());
  }
};

struct Lake {
  zktest::PhysicsScene w{true};
  Lake() {
    w.water({60, 1, 60});
    w.box("Island", {0, 1, 0}, {10, 6, 10});  // stands in the water, from y = -2 to 4
  }
  Follower* boat(Vec3 at, Vec3 target) {
    Object* boat = w.scene().createObject("Boat");
    boat->transform().setPosition(at);
    Object* nav = w.scene().createObject("Navigator", boat);
    auto* agent = nav->addComponent<NavAgent>();
    agent->radius = 1;
    agent->speed = 5;
    agent->angularSpeed = 1000;
    agent->height = 1;
    agent->avoidancePriority = 50;
    auto* f = boat->addComponent<Follower>();
    f->agent = agent;
    f->target = target;
    return f;
  }
};

bool onIsland(Vec3 p) { return std::abs(p.x) < 5 && std::abs(p.z) < 5; }

}  // namespace

TEST(NavAgent, DesiredVelocityLeadsAroundAnObstacleToTheDestination) {
  Lake lake;
  Vec3 goal{20, 0.5f, 0};
  Follower* f = lake.boat({-20, 0.5f, 0}, goal);
  lake.w.run(20);
  ASSERT_TRUE(lake.w.nav().hasMesh());
  ASSERT_FALSE(f->track.empty());
  float widest = 0;
  for (Vec3 p : f->track) {
    ASSERT_FALSE(onIsland(p)) << p.x << " " << p.z;
    widest = std::max(widest, std::abs(p.z));
  }
  EXPECT_GT(widest, 5.0f);  // it went round, not through
  Vec3 end = f->track.back();
  EXPECT_LT(glm::length(Vec2(end.x - goal.x, end.z - goal.z)), 1.0f);
  EXPECT_LT(glm::length(f->agent->desiredVelocity()), 1.0f);  // arrived: it slows to a stop
}

TEST(NavAgent, StandsOnTheMeshOnlyNearTheWater) {
  Lake lake;
  Follower* high = lake.boat({-20, 12, 0}, {20, 0.5f, 0});  // in the air, well above the water
  Follower* island = lake.boat({0, 4.5f, 0}, {20, 0.5f, 0});  // on top of the island
  Follower* afloat = lake.boat({-20, 0.5f, 10}, {20, 0.5f, 0});
  lake.w.steps(2);
  EXPECT_FALSE(high->agent->isOnNavMesh());
  EXPECT_FALSE(island->agent->isOnNavMesh());
  EXPECT_TRUE(afloat->agent->isOnNavMesh());
  EXPECT_FALSE(high->agent->setDestination({20, 0.5f, 0}));
  EXPECT_TRUE(afloat->agent->hasDestination());
}

TEST(NavMesh, PathsKeepTheAgentsRadiusFromTheIslandAndTheShore) {
  Lake lake;
  ASSERT_TRUE(lake.w.nav().build());
  std::vector<Vec3> corners;
  ASSERT_TRUE(lake.w.nav().findPath({-20, 0, 0}, {20, 0, 0}, corners));
  ASSERT_GE(corners.size(), 3u);
  for (Vec3 c : corners) {
    EXPECT_FALSE(std::abs(c.x) < 5.9f && std::abs(c.z) < 5.9f) << c.x << " " << c.z;  // radius 1 kept
    EXPECT_LT(std::abs(c.z), 29.0f);
  }
  Vec3 p;
  EXPECT_FALSE(lake.w.nav().nearestPoint({0, 0, 0}, {2, 2, 2}, p));  // under the island: no water
  EXPECT_TRUE(lake.w.nav().nearestPoint({0, 0, 12}, {2, 2, 2}, p));
  EXPECT_NEAR(p.y, 0.0f, 0.3f);
}

TEST(NavAgent, ContentSetsItsFields) {
  zktest::PhysicsScene w(true);
  auto err = w.loadJson(R"({"objects": [{"name": "Navigator", "components": [
    {"type": "NavAgent", "radius": 1, "speed": 1, "angularSpeed": 1000, "height": 1, "avoidancePriority": 50}]}]})");
  ASSERT_FALSE(err) << err->describe();
  auto* a = w.scene().find("Navigator")->getComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->radius, 1);
  EXPECT_FLOAT_EQ(a->speed, 1);
  EXPECT_FLOAT_EQ(a->angularSpeed, 1000);
  EXPECT_FLOAT_EQ(a->height, 1);
  EXPECT_EQ(a->avoidancePriority, 50);
}

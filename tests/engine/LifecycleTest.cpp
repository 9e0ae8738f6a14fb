#include "CoreFixture.h"

#include <algorithm>

using namespace coretest;
using engine::OpName;

namespace {
std::vector<std::string> take() {
  auto j = journal();
  journal().clear();
  return j;
}
}  // namespace

// The frame order of the game loop, recorded over frames with physics steps, a pause and
// a scene load.
TEST(Lifecycle, FrameOrderWithPhysicsPauseAndSceneLoad) {
  CoreWorld w;
  w.write("build.json", R"({"scenes": ["A", "B"]})");
  w.write("scenes/A.json", R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "a"}]}]})");
  w.write("scenes/B.json", R"({"objects": [{"name": "Q", "components": [{"type": "Probe", "label": "b"}]}]})");
  engine::Engine& e = w.start();
  ASSERT_FALSE(e.loadSceneNow(0).has_value());
  EXPECT_EQ(take(), (std::vector<std::string>{"a:awake", "a:onEnable"}));

  auto* probe = e.scene().find("P")->getComponent<Probe>();
  probe->invoke(OpName("Ping"), 0.0f);   // due at once: runs after update
  probe->startRoutine(OpName("Waits"));  // first step runs now
  EXPECT_EQ(take(), (std::vector<std::string>{"a:routine-begin"}));

  e.frame(0.02);  // exactly one physics step at 50 frames a second
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "a:Ping",
                                              "a:routine-next-frame", "a:lateUpdate"}));

  e.frame(0.04);  // two physics steps in one frame
  EXPECT_EQ(take(), (std::vector<std::string>{"a:fixedUpdate", "a:fixedUpdate", "a:update", "a:lateUpdate"}));

  e.time().timeScale = 0;  // paused: no physics, no scaled waits; frames go on
  e.frame(0.5);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:lateUpdate"}));
  e.time().timeScale = 1;
  e.frame(0.1);
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixedUpdate"), 5);
  EXPECT_NE(std::find(j.begin(), j.end(), "a:routine-seconds"), j.end());

  e.loadScene(1);  // replaced at the end of the frame, after lateUpdate
  e.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:fixedUpdate", "a:update", "a:lateUpdate", "a:onDisable",
                                              "a:onDestroy", "b:awake", "b:onEnable"}));
  e.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"b:start", "b:fixedUpdate", "b:update", "b:lateUpdate"}));
  EXPECT_EQ(e.scene().name(), "B");
  EXPECT_EQ(e.scene().buildIndex(), 1);
}

TEST(Lifecycle, InactiveObjectsAwakeAtFirstActivation) {
  CoreWorld w;
  engine::Engine& e = w.start();
  ASSERT_FALSE(w.build(R"({"objects": [{"name": "Panel", "active": false,
      "components": [{"type": "Probe", "label": "p"}]}]})"));
  EXPECT_TRUE(take().empty());
  w.frames(2);
  EXPECT_TRUE(take().empty());  // inactive: no start, no update

  engine::Object* panel = e.scene().find("Panel");
  panel->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p:awake", "p:onEnable"}));
  panel->setActive(false);
  panel->setActive(true);  // every later activation enables again, no second awake
  EXPECT_EQ(take(), (std::vector<std::string>{"p:onDisable", "p:onEnable"}));
  w.frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"p:start", "p:fixedUpdate", "p:update", "p:lateUpdate"}));
}

TEST(Lifecycle, ActiveInHierarchyFollowsParents) {
  CoreWorld w;
  engine::Engine& e = w.start();
  ASSERT_FALSE(w.build(R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]}]})"));
  engine::Object* a = e.scene().find("A");
  engine::Object* c = e.scene().find("A/B/C");
  ASSERT_TRUE(c);
  a->setActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(e.scene().find("A/B/C"), c);  // paths find inactive objects too
  a->setActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(c->path(), "A/B/C");
  EXPECT_EQ(e.scene().find("A/B/Missing"), nullptr);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNull) {
  CoreWorld w;
  engine::Engine& e = w.start();
  ASSERT_FALSE(w.build(R"({"objects": [{"name": "X", "components": [{"type": "Probe", "label": "x"}]}]})"));
  w.frames(1);
  take();
  engine::Handle<engine::Object> h(e.scene().find("X"));
  e.destroy(h.get());
  EXPECT_TRUE(h);  // still there until the frame ends
  w.frames(1);
  EXPECT_FALSE(h);
  auto j = take();
  EXPECT_EQ(j.back(), "x:onDestroy");

  ASSERT_FALSE(w.build(R"({"objects": [{"name": "Y"}]})"));
  engine::Handle<engine::Object> y(e.scene().find("Y"));
  e.destroy(y.get(), 0.5f);  // scaled seconds
  w.frames(20);
  EXPECT_TRUE(y);
  w.frames(6);
  EXPECT_FALSE(y);
}

// Behaviours without per-frame hooks are never put on the frame's lists.
TEST(Lifecycle, IdleBehavioursAreNotCalledPerFrame) {
  static_assert(engine::hookMaskOf<Idle>() == 0);
  static_assert(engine::hookMaskOf<Probe>() ==
                (engine::kHookStart | engine::kHookUpdate | engine::kHookFixedUpdate | engine::kHookLateUpdate));
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("O");
  Idle* idle = o->addComponent<Idle>();
  w.frames(2);
  EXPECT_TRUE(idle->started());  // it still gets its start bookkeeping
}

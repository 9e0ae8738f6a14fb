/*
 * Checks delayed calls, coroutine waits and the seeded random generator. Apart from the random
 * test, which needs no world, a test registers its types, starts a CoreWorld, adds behaviours,
 * requests calls or routines and steps frames. Counters in the behaviours, the journal or the
 * engine's totals then show what ran. The expected numbers rest on a frame of 0.02 s, so
 * frames(25) is half a second.
 */
#include "CoreFixture.h"

using namespace coretest;
using engine::OpName;

namespace {

/// Requests the same call in each physics step while it is armed, like the stunt code.
class Repeater : public engine::Behaviour {
 public:
  int stepsArmed = 0;
  std::vector<double> runTimes;
  void fixedUpdate() override {
    if (stepsArmed > 0) {
      --stepsArmed;
      invoke(OpName("End"), 2.5f);
    }
  }
  void End() { runTimes.push_back(time().time); }
  // The scheduler is given only the name "End", so the method has to be bound to that name here.
  static void reflect(engine::TypeBuilder<Repeater>& t) { t.op("End", &Repeater::End); }
};

/// Counts real-time and scaled waits.
class Waiter : public engine::Behaviour {
 public:
  int realDone = 0, scaledDone = 0;
  engine::Routine Real() {
    co_await engine::realSeconds(1.0);
    ++realDone;
  }
  engine::Routine Scaled() {
    co_await engine::seconds(1.0);
    ++scaledDone;
  }
};

void registerHere() {
  // Several tests in one process call this, and the flag keeps the registration to the first call.
  static bool done = false;
  if (done) return;
  done = true;
  registerProbeTypes();
  engine::registerType<Repeater>("Repeater");
  engine::registerType<Waiter>("Waiter");
}

}  // namespace

TEST(Scheduler, RequestsAreNeverMerged) {
  registerHere();
  CoreWorld w;
  engine::Engine& e = w.start();
  auto* r = e.scene().createObject("R")->addComponent<Repeater>();
  r->stepsArmed = 125;  // a 2.5 s phase at 0.02 s steps
  w.frames(125);
  // After 125 frames the clock is at 2.5 s, while the first request, made at 0.02 s, is due at
  // 2.52 s.
  EXPECT_TRUE(r->runTimes.empty());
  EXPECT_EQ(e.pendingCalls(), 125u);
  // The last request, made at 2.5 s, is due at 5.0 s; 255 frames reach 5.1 s, a little past it.
  w.frames(130);
  ASSERT_EQ(r->runTimes.size(), 125u);
  // Each ran at its own time: 2.5 s after the step that requested it.
  EXPECT_NEAR(r->runTimes.front(), 0.02 + 2.5, 1e-6);
  EXPECT_NEAR(r->runTimes.back(), 125 * 0.02 + 2.5, 1e-6);
  for (std::size_t i = 1; i < r->runTimes.size(); ++i) EXPECT_GT(r->runTimes[i], r->runTimes[i - 1]);
}

TEST(Scheduler, RepeatingCancelAndPending) {
  registerHere();
  CoreWorld w;
  engine::Engine& e = w.start();
  auto* p = e.scene().createObject("P")->addComponent<Probe>();
  p->invokeRepeating(OpName("Ping"), 0.0f, 0.1f);
  EXPECT_TRUE(p->isInvoking(OpName("Ping")));
  EXPECT_FALSE(p->isInvoking(OpName("Add")));
  w.frames(25);  // 0.5 s: runs at 0, 0.1, ..., 0.5
  EXPECT_EQ(p->counter, 6);
  p->cancelInvoke(OpName("Ping"));
  EXPECT_FALSE(p->isInvoking());
  w.frames(25);
  EXPECT_EQ(p->counter, 6);
}

TEST(Scheduler, CallsSurviveDisableAndDieWithTheirBehaviour) {
  registerHere();
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("P");
  auto* p = o->addComponent<Probe>();
  p->invoke(OpName("Ping"), 0.1f);
  p->setEnabled(false);
  o->setActive(false);
  w.frames(10);
  EXPECT_EQ(p->counter, 1);  // ran although disabled and inactive

  o->setActive(true);
  p->invoke(OpName("Ping"), 0.1f);
  // The object goes at the end of the next frame, about 0.08 s before the call is due. From then
  // on p is gone too, so the check reads the engine's count and not p->counter.
  e.destroy(o);
  w.frames(10);
  EXPECT_EQ(e.pendingCalls(), 0u);  // dropped with its behaviour
}

TEST(Scheduler, ScaledTimeStopsCallsAndWaitsButRealWaitsFinish) {
  registerHere();
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("W");
  auto* wt = o->addComponent<Waiter>();
  auto* p = o->addComponent<Probe>();
  p->invoke(OpName("Ping"), 0.5f);
  wt->startRoutine(wt->Real());
  wt->startRoutine(wt->Scaled());
  e.time().timeScale = 0;
  w.frames(60);  // 1.2 s of real time, none of game time
  EXPECT_EQ(wt->realDone, 1);
  EXPECT_EQ(wt->scaledDone, 0);
  EXPECT_EQ(p->counter, 0);
  e.time().timeScale = 1;
  w.frames(60);
  EXPECT_EQ(wt->scaledDone, 1);
  EXPECT_EQ(p->counter, 1);
}

TEST(Scheduler, RoutinesStartByNameAndStopOnDeactivate) {
  registerHere();
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("P");
  auto* p = o->addComponent<Probe>();
  journal().clear();
  p->startRoutine(OpName("Waits"));
  EXPECT_EQ(e.runningRoutines(), 1u);
  o->setActive(false);
  w.frames(20);
  EXPECT_EQ(e.runningRoutines(), 0u);
  // The journal was cleared after the component was added, so no awake entry shows. A routine that
  // went on would add its next-frame entry here.
  std::vector<std::string> expect{"probe:routine-begin", "probe:onDisable"};
  EXPECT_EQ(journal(), expect);
}

TEST(Scheduler, RandomDrawsIncludeBothEndsAndStayDeterministic) {
  engine::Random a(7), b(7);
  bool sawMin = false;
  for (int i = 0; i < 100000; ++i) {
    float f = a.range(0.0f, 1.0f);
    ASSERT_EQ(f, b.range(0.0f, 1.0f));
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    int k = a.range(1, 4);
    // The result is dropped, but the draw is needed: b must use up as many numbers as a, or the
    // next float comparison would fail.
    b.range(1, 4);
    ASSERT_GE(k, 1);
    ASSERT_LT(k, 4);
    sawMin = sawMin || k == 1;
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range gives its lower bound.
  EXPECT_EQ(a.range(3, 3), 3);
}

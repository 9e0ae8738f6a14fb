// Objects remember the answers of getComponent; adding or destroying components must
// change those answers at once, null answers included.
#include "CoreFixture.h"

using namespace coretest;

namespace {

/// Records, while being destroyed, whether its object still offers an Idle.
class IdleWatcher : public engine::Behaviour {
 public:
  static inline std::vector<std::string> seen;
  std::string label;
  void onDestroy() override { seen.push_back(label + (object().getComponent<Idle>() ? ":idle" : ":none")); }
};

}  // namespace

TEST(ComponentLookup, AnswersFollowComponentsAddedLater) {
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("O");
  // Asked before anything is there: nothing, and the same again.
  EXPECT_EQ(o->getComponent<Idle>(), nullptr);
  EXPECT_EQ(o->getComponent<engine::Behaviour>(), nullptr);

  Idle* idle = o->addComponent<Idle>();
  Probe* probe = o->addComponent<Probe>();
  struct Case {
    engine::Component* got;
    engine::Component* expected;
  };
  // Exact types, and a base type that both match: the first added wins.
  const Case cases[] = {
      {o->getComponent<Idle>(), idle},
      {o->getComponent<Probe>(), probe},
      {o->getComponent<engine::Behaviour>(), idle},
      {o->getComponent<engine::Component>(), idle},
      {o->getComponent<Idle>(), idle},  // the remembered answer
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(ComponentLookup, DestroyedComponentsAreNotFoundEvenWhileTheirObjectGoes) {
  CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* o = e.scene().createObject("O");
  IdleWatcher* before = o->addComponent<IdleWatcher>();
  before->label = "before";
  o->addComponent<Idle>();
  IdleWatcher* after = o->addComponent<IdleWatcher>();
  after->label = "after";
  ASSERT_NE(o->getComponent<Idle>(), nullptr);  // remembered from here on

  IdleWatcher::seen.clear();
  engine::Handle<engine::Object> h(o);
  e.destroy(o);
  w.frames(1);
  // Components go in the order they were added: the watcher after the Idle no longer
  // finds it, although the answer was remembered before the destroy.
  EXPECT_EQ(IdleWatcher::seen, (std::vector<std::string>{"before:idle", "after:none"}));
  EXPECT_FALSE(h);
}

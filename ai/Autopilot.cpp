#include "ai/Autopilot.h"

#include "ai/OpponentControl.h"
#include "ai/RaceTally.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/VantorCarController.h"

#include <spdlog/spdlog.h>

namespace zelkar {

bool Autopilot::on = false;

namespace {

constexpr const char* kObjectName = "Autopilot";
constexpr const char* kPlayerTag = "Player";

/// The player's boat of the running race: the root of the object tagged "Player", when
/// it is a vehicle. Only race scenes count (the menu shows boats too).
engine::Object* playerBoat(engine::Scene& scene) {
  if (!RaceManager::instance.get()) return nullptr;
  engine::Object* tagged = scene.findWithTag(kPlayerTag);
  engine::Object* root = tagged ? tagged->root() : nullptr;
  return root && root->getComponent<VantorCarController>() ? root : nullptr;
}

Autopilot* findOrMakeAutopilot(engine::Engine& e) {
  if (engine::Object* o = e.persistentScene().find(kObjectName))
    if (Autopilot* a = o->getComponent<Autopilot>()) return a;
  engine::Object* o = e.scene().createObject(kObjectName);
  Autopilot* a = o->addComponent<Autopilot>();
  e.dontDestroyOnLoad(*o);
  return a;
}

}  // namespace

bool setAutopilot(engine::Engine& e, bool on) {
  Autopilot::on = on;
  return findOrMakeAutopilot(e)->apply();
}

bool Autopilot::apply() {
  engine::Object* b = playerBoat(engine().scene());
  if (!b) {
    // Without racers yet (the menu, or a race before its first frame) the setting waits
    // for the boat; a race that has its racers but no player's boat cannot be driven.
    RaceManager* race = RaceManager::instance.get();
    const bool racersPlaced = race && race->started() && engine().scene().findObjectOfType<Statistics>();
    return !racersPlaced;
  }
  if (on)
    takeOver(*b);
  else
    giveBack(*b);
  return true;
}

void Autopilot::update() {
  if (!on) return;
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  if (!tally_) {
    tally_ = race->object().getComponent<RaceTally>();
    if (!tally_) tally_ = race->object().addComponent<RaceTally>();
  }
  // Searched only until found: afterwards a frame costs two handle checks.
  if (!boat)
    if (engine::Object* b = playerBoat(engine().scene())) takeOver(*b);
}

void Autopilot::takeOver(engine::Object& b) {
  OpponentControl* driver = b.getComponent<OpponentControl>();
  if (!driver)
    driver = b.addComponent<OpponentControl>();
  else
    driver->setEnabled(true);
  if (VantorCarController* v = b.getComponent<VantorCarController>()) v->aiControlled = true;
  boat = &b;
  spdlog::debug("autopilot drives '{}'", b.name());
}

void Autopilot::giveBack(engine::Object& b) {
  boat.reset();
  // A knocked-out player's boat stays with the opponent driver, as the race rules say.
  if (const Statistics* s = b.getComponent<Statistics>(); s && s->knockedOut) return;
  if (OpponentControl* driver = b.getComponent<OpponentControl>()) driver->setEnabled(false);
  if (VantorCarController* v = b.getComponent<VantorCarController>()) {
    v->aiControlled = false;
    v->throttleInput = v->brakeInput = v->handbrakeInput = v->steerInput = 0;
  }
  spdlog::debug("autopilot gives '{}' back to the player", b.name());
}

void Autopilot::reflect(engine::TypeBuilder<Autopilot>& t) {
  t.classField("on", &Autopilot::on).field("boat", &Autopilot::boat);
}

}  // namespace zelkar

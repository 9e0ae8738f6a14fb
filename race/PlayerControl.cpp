/*
 * Connects the player's boat to the race buttons and the jump boost. The buttons and the nitro
 * controller are looked up on awake, and start attaches the click listeners and schedules the
 * hiding of both buttons. Clicks and trigger contacts are then passed on to the RaceManager or the
 * boost routine.
 */
#include "race/PlayerControl.h"

#include "boat/JumpBoost.h"
#include "boat/NOSController.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace zelkar {

namespace {
const engine::OpName kDelayFalse{"DelayFalse"};
const engine::OpName kJumpNOSActivate{"JumpNOSActivate"};
constexpr float kHideButtonsDelay = 0.5f;
constexpr float kRespawnCollisionFreeSeconds = 3.0f;
}  // namespace

// Runs before start, which needs both button handles. A path that finds nothing leaves its handle
// empty, and the later code skips that button.
void PlayerControl::awake() {
  RespawnBtn = scene().find("VantorCanvas/Respawn_UI");
  PauseBtn = scene().find("VantorCanvas/Pause_UI");
  nosController_ = scene().findObjectOfType<NOSController>();
}

void PlayerControl::start() {
  // Handles keep the listeners safe: a click after this boat is gone does nothing.
  engine::Handle<PlayerControl> self(this);
  if (engine::Object* o = RespawnBtn.get())
    if (auto* b = o->getComponent<engine::Button>())
      b->addListener([self] {
        if (PlayerControl* p = self.get()) p->Respawn();
      });
  if (engine::Object* o = PauseBtn.get())
    if (auto* b = o->getComponent<engine::Button>())
      b->addListener([self] {
        if (PlayerControl* p = self.get()) p->GamePausez();
      });
  // Goes by the operation name, so "DelayFalse" must stay registered in reflect under the same
  // spelling.
  invoke(kDelayFalse, kHideButtonsDelay);
}

void PlayerControl::DelayFalse() {
  if (engine::Object* o = RespawnBtn.get()) o->setActive(false);
  if (engine::Object* o = PauseBtn.get()) o->setActive(false);
}

// Before the first path node is registered lastPassedNode may be empty; RespawnRacer then ignores
// the request, as it does before the race has started.
void PlayerControl::Respawn() {
  RaceManager* race = RaceManager::instance.get();
  Statistics* stats = object().getComponent<Statistics>();
  if (!race || !stats) return;
  race->RespawnRacer(&object(), stats->lastPassedNode.get(), kRespawnCollisionFreeSeconds);
}

void PlayerControl::GamePausez() {
  if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
}

void PlayerControl::onTriggerEnter(engine::Collider& other) {
  if (other.object().compareTag("inAir")) startJumpBoost();
}

// Started by name, so it depends on the routine entry in reflect.
void PlayerControl::startJumpBoost() { startRoutine(kJumpNOSActivate); }

engine::Routine PlayerControl::JumpNOSActivate() { return jumpBoost(nosController_); }

void PlayerControl::reflect(engine::TypeBuilder<PlayerControl>& t) {
  using C = PlayerControl;
  t.field("RespawnBtn", &C::RespawnBtn)
      .field("PauseBtn", &C::PauseBtn)
      .op("Respawn", &C::Respawn)
      .op("GamePausez", &C::GamePausez)
      .op("DelayFalse", &C::DelayFalse)
      .routine("JumpNOSActivate", &C::JumpNOSActivate);
}

}  // namespace zelkar

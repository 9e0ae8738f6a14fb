/*
 * Keeps the gauge nowhere but in the button image's fill amount, which gauge() reads and
 * setGauge() writes. Setup runs in stages: awake finds the race and the button, Initialise the
 * boat and the flames, and InitialiseNos then needs the results of both. After that a click raises
 * NosBool and FillBool together. The next update uses up NosBool for the single push, while
 * FillBool stays up until the gauge has drained.
 */
#include "boat/NOSController.h"

#include "boat/BoatBody.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "race/RaceManager.h"

namespace zelkar {

namespace {
const engine::OpName kInitialise{"Initialise"};
const engine::OpName kInitialiseNos{"InitialiseNos"};

constexpr const char* kNosButtonPath = "VantorCanvas/Controller Buttons/NOSBoat/NOSimage";
constexpr float kInitialiseDelay = 3.5f;
constexpr float kInitialiseNosDelay = 0.5f;
constexpr float kBoost = 25.0f;     // velocity change, m/s along the boat's forward axis
constexpr float kGaugeRate = 0.15f; // of the full gauge per second, filling and draining
}  // namespace

void NOSController::awake() {
  RaceManagerScript = scene().findObjectOfType<RaceManager>();
  engine::Object* btn = scene().find(kNosButtonPath);
  NOSBtn = btn;
  NosImage = btn ? btn->getComponent<engine::Image>() : nullptr;
}

void NOSController::start() { invoke(kInitialise, kInitialiseDelay); }

void NOSController::Initialise() {
  CurrentPlayerVehicle = scene().findWithTag("Player");
  carFlames = scene().findWithTag("nos");
  invoke(kInitialiseNos, kInitialiseNosDelay);
}

void NOSController::InitialiseNos() {
  if (engine::Object* o = NOSBtn.get())
    if (auto* b = o->getComponent<engine::Button>()) {
      // The listener holds a handle instead of a bare this, so a click that comes after the
      // controller is gone does nothing.
      engine::Handle<NOSController> self(this);
      b->addListener([self] {
        if (NOSController* n = self.get()) n->NOSbtnPressed();
      });
    }
  if (engine::Object* f = carFlames.get()) f->setActive(false);
}

void NOSController::NOSbtnPressed() {
  RaceManager* race = RaceManagerScript.get();
  // FillBool is tested as well as the gauge because right after a click the gauge can still read
  // full.
  if (!race || !race->raceStarted || FillBool || gauge() < 1.0f) return;
  NosBool = true;
  FillBool = true;
}

float NOSController::gauge() const {
  const engine::Image* img = NosImage.get();
  // A missing image reads as an empty gauge, so clicks are refused.
  return img ? img->fillAmount() : 0.0f;
}

void NOSController::setGauge(float v) {
  if (engine::Image* img = NosImage.get()) img->setFillAmount(v);
}

void NOSController::update() {
  const float dt = time().deltaTime;
  // Runs before the draining below, so the flames are lit before the gauge begins to fall.
  if (NosBool) applyBoost();
  if (!FillBool) {
    setGauge(gauge() + kGaugeRate * dt);
    return;
  }
  // A full gauge lasts 1 / 0.15, about 6.7 seconds, and takes as long to refill. The result is not
  // clamped here; the tests for full and empty accept values past the ends.
  setGauge(gauge() - kGaugeRate * dt);
  if (gauge() <= 0.0f) {
    FillBool = false;
    if (engine::Object* f = carFlames.get()) f->setActive(false);
  }
}

void NOSController::applyBoost() {
  if (engine::Object* f = carFlames.get()) f->setActive(true);
  pushForward(CurrentPlayerVehicle.get(), kBoost);
  // Cleared at once because the push is a change of velocity: left up, it would add another 25 m/s
  // on every frame.
  NosBool = false;
}

void NOSController::reflect(engine::TypeBuilder<NOSController>& t) {
  using C = NOSController;
  t.field("carFlames", &C::carFlames)
      .field("CurrentPlayerVehicle", &C::CurrentPlayerVehicle)
      .field("NOSBtn", &C::NOSBtn)
      .field("NosImage", &C::NosImage)
      .field("NosBool", &C::NosBool)
      .field("FillBool", &C::FillBool)
      .field("RaceManagerScript", &C::RaceManagerScript)
      .op("Initialise", &C::Initialise)
      .op("InitialiseNos", &C::InitialiseNos)
      .op("NOSbtnPressed", &C::NOSbtnPressed);
}

}  // namespace zelkar

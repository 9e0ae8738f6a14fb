/*
 * Drives a looping loading display from one repeating tick, which both moves the bar and advances
 * the dots counter. A full bar schedules a delayed call that empties it, while the ticks carry on
 * in between.
 */
#include "race/levelLoadingMenuStart.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Ui.h"
#include "race/RaceTexts.h"

namespace zelkar {

namespace {
// Both names must match the ops registered in reflect.
const engine::OpName kTick{"a"};
const engine::OpName kLoadAgain{"LoadAgain"};
constexpr float kTickSeconds = 0.07f;
constexpr float kBarStep = 0.01f;
constexpr float kRefillDelay = 1.2f;
}  // namespace

void levelLoadingMenuStart::onEnable() {
  Loadinit = true;
  invokeRepeating(kTick, 0, kTickSeconds);
}

void levelLoadingMenuStart::a() {
  if (engine::Slider* bar = sliderboatimag.get()) {
    bar->setValue(bar->value() + kBarStep);
    // Ticks keep coming during the 1.2 s wait, about 17 of them, so Loadinit lets only the first
    // one that finds the bar full schedule a refill.
    if (bar->value() == 1.0f && Loadinit) {
      invoke(kLoadAgain, kRefillDelay);
      Loadinit = false;
    }
  }
  // Advance n before the call: showDots sets it back to 0 at step 8, and a later increment would
  // shorten the cycle to eight ticks.
  const int step = n++;
  showDots(step);
}

void levelLoadingMenuStart::showDots(int step) {
  const LocalText* text = nullptr;
  if (step == 2) {
    text = &texts::kLoadingTwoDots;
  } else if (step == 5) {
    text = &texts::kLoadingThreeDots;
  } else if (step == 8) {
    text = &texts::kLoadingOneDot;
    n = 0;
  }
  if (!text) return;
  if (engine::Text* t = loadingTxt.get()) t->text = std::string(pick(*text, chineseTexts(engine().storage())));
}

void levelLoadingMenuStart::LoadAgain() {
  if (engine::Slider* bar = sliderboatimag.get()) bar->setValue(0);
  Loadinit = true;
}

void levelLoadingMenuStart::reflect(engine::TypeBuilder<levelLoadingMenuStart>& t) {
  using C = levelLoadingMenuStart;
  t.field("sliderboatimag", &C::sliderboatimag)
      .field("loadingTxt", &C::loadingTxt)
      .field("n", &C::n)
      .field("Loadinit", &C::Loadinit)
      .op("a", &C::a)
      .op("LoadAgain", &C::LoadAgain);
}

}  // namespace zelkar

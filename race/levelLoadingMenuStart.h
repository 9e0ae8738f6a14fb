#pragma once
// The loading panel: a bar that fills in 100 ticks of 0.07 s, stays full 1.2 s and
// starts over, and a "Loading" text whose dots cycle every nine ticks (two dots, three
// dots, one dot), in English or Chinese by the saved "LanguageSet".
// Every showing of the panel starts one more repeating tick, so a panel shown again
// without being stopped advances faster.
// Content: on the loading panel; sliderboatimag (Slider, 0..1) and loadingTxt (Text).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class levelLoadingMenuStart : public engine::Behaviour {
 public:
  engine::Handle<engine::Slider> sliderboatimag;
  engine::Handle<engine::Text> loadingTxt;
  int n = 0;
  bool Loadinit = true;

  /// One tick of the bar and the dots.
  void a();
  /// Empties the bar so that it fills again.
  void LoadAgain();

  void onEnable() override;

  static void reflect(engine::TypeBuilder<levelLoadingMenuStart>& t);

 private:
  void showDots(int step);
};

}  // namespace zelkar

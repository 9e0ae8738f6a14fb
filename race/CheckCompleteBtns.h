#pragma once
// The label of the result panel's main button: "Next" after a won race (saved "Next" is
// 1), "Main Menu" otherwise; "下" / "主菜单" in Chinese. Chosen each time it is shown.
// Content: on the object of the button's Text.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class CheckCompleteBtns : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> BtnText;

  void onEnable() override;

  static void reflect(engine::TypeBuilder<CheckCompleteBtns>& t);
};

}  // namespace zelkar

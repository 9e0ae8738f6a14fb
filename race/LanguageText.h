#pragma once
// A label with an English and a Chinese wording; each time its object is shown it
// takes the wording of the saved "LanguageSet" (1: Chinese).
// Content: on the object of a Text; Englishtext and Chinesetext per label.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class LanguageText : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> BtnText;
  std::string Englishtext;
  std::string Chinesetext;

  void onEnable() override;

  static void reflect(engine::TypeBuilder<LanguageText>& t);
};

}  // namespace zelkar

/*
 * Fills the object's Text with the English or Chinese wording whenever the object is enabled. A
 * language change made while the label is showing appears only at the next enable.
 */
#include "race/LanguageText.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Ui.h"
#include "race/RaceTexts.h"

namespace zelkar {

void LanguageText::onEnable() {
  BtnText = object().getComponent<engine::Text>();
  if (engine::Text* t = BtnText.get()) t->text = chineseTexts(engine().storage()) ? Chinesetext : Englishtext;
}

void LanguageText::reflect(engine::TypeBuilder<LanguageText>& t) {
  t.field("BtnText", &LanguageText::BtnText)
      .field("Englishtext", &LanguageText::Englishtext)
      .field("Chinesetext", &LanguageText::Chinesetext);
}

}  // namespace zelkar

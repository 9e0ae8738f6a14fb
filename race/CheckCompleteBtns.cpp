/*
 * Picks the wording of the result panel's button from the saved race outcome and language each
 * time the object is enabled.
 */
#include "race/CheckCompleteBtns.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "race/RaceTexts.h"
#include "state/Keys.h"

namespace zelkar {

// RaceManager::start saves 0 under this key, so the label reads "Main Menu" unless 1 is saved
// after that. Without a Text on the object nothing changes.
void CheckCompleteBtns::onEnable() {
  BtnText = object().getComponent<engine::Text>();
  engine::Text* t = BtnText.get();
  if (!t) return;
  const engine::Storage& store = engine().storage();
  const LocalText& label = store.getInt(state::kNext) == 1 ? texts::kNextButton : texts::kMainMenuButton;
  t->text = std::string(pick(label, chineseTexts(store)));
}

void CheckCompleteBtns::reflect(engine::TypeBuilder<CheckCompleteBtns>& t) {
  t.field("BtnText", &CheckCompleteBtns::BtnText);
}

}  // namespace zelkar

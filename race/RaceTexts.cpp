/*
 * Decides the language of race texts: any saved number but 1 means English.
 */
#include "race/RaceTexts.h"

#include "engine/storage/Storage.h"
#include "state/Keys.h"

namespace zelkar {

bool chineseTexts(const engine::Storage& storage) { return storage.getInt(state::kLanguageSet) == 1; }

}  // namespace zelkar

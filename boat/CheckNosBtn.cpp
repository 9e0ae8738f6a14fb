/*
 * Rereads the stored flag on every enable, so a changed setting takes effect at the next showing.
 */
#include "boat/CheckNosBtn.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

namespace zelkar {

void CheckNosBtn::onEnable() {
  if (engine().storage().getInt(state::kNosOff) == 1) object().setActive(false);
}

}  // namespace zelkar

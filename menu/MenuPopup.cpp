#include "menu/MenuPopup.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace zelkar {

namespace {
const engine::OpName kClose{"Close"};
}

void MenuPopup::Close() { object().setActive(false); }

void MenuPopup::onEnable() {
  if (autoHideSeconds > 0) invoke(kClose, autoHideSeconds);
}

// A notice closed by hand and shown again must not be hidden by the earlier timer.
void MenuPopup::onDisable() { cancelInvoke(kClose); }

void MenuPopup::reflect(engine::TypeBuilder<MenuPopup>& t) {
  t.field("autoHideSeconds", &MenuPopup::autoHideSeconds).op("Close", &MenuPopup::Close);
}

}  // namespace zelkar

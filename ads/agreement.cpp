/*
 * Closes the dialog by deactivating the object behind a handle; an empty handle makes the call do
 * nothing.
 */
#include "ads/agreement.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void agreement::close() {
  if (engine::Object* d = dialog.get()) d->setActive(false);
}

void agreement::reflect(engine::TypeBuilder<agreement>& t) {
  t.field("dialog", &agreement::dialog).op("close", &agreement::close);
}

}  // namespace zelkar

/*
 * Maps the stored choice to one of four materials and puts it on every listed part that has a mesh
 * renderer, skipping the others.
 */
#include "boat/PlayerTextChange.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

namespace zelkar {

void PlayerTextChange::start() {
  // Holds pointers to the members, so building the table copies no shared pointers.
  const std::shared_ptr<engine::Material>* schemes[] = {&MatObj1, &MatObj2, &MatObj3, &MatObj4};
  const int choice = engine().storage().getInt(state::kPlyerMatSelDB);
  // Guards the table index below: choice 3 reads schemes[2], which is MatObj3, while 0 or 5 would
  // fall outside the table.
  if (choice < 1 || choice > 4) return;
  const std::shared_ptr<engine::Material>& paint = *schemes[choice - 1];
  for (const auto& part : ThisObjMaterials)
    if (engine::Object* o = part.get())
      if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setMaterial(paint);
}

void PlayerTextChange::reflect(engine::TypeBuilder<PlayerTextChange>& t) {
  using C = PlayerTextChange;
  t.field("ThisObjMaterials", &C::ThisObjMaterials)
      .field("MatObj1", &C::MatObj1)
      .field("MatObj2", &C::MatObj2)
      .field("MatObj3", &C::MatObj3)
      .field("MatObj4", &C::MatObj4);
}

}  // namespace zelkar

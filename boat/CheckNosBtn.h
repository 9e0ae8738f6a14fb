#pragma once
// On the nitro button: hides it each time it is shown while the saved "NosOff" is 1.
// The gauge behind it keeps running unseen.
#include "engine/core/Behaviour.h"

namespace zelkar {

class CheckNosBtn : public engine::Behaviour {
 public:
  void onEnable() override;
};

}  // namespace zelkar

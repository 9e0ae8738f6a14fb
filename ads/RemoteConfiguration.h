#pragma once
// Switches the game's ads on or off from the remote configuration: at start it sets the
// defaults and fetches; a successful fetch saves "RemoteConfigCheck" = 1 when
// "ShowAdsAndroid" is true, else 0. A failed, throttled or cancelled fetch changes
// nothing, so the value an earlier run saved stays.
#include "engine/core/Behaviour.h"

namespace zelkar {

class RemoteConfiguration : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace zelkar

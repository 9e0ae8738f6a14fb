#pragma once
// A panel that clears the screen of banners while it is up (a full-screen panel the
// banners would cover) and brings them back when it closes.
#include "engine/core/Behaviour.h"

namespace zelkar {

class AdsActivatorDeActovatorScript : public engine::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace zelkar

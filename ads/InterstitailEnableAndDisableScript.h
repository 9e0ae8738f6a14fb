#pragma once
// A panel that shows the mode-selection interstitial as soon as it opens: loaded on the
// spot and shown without the loading overlay.
#include "engine/core/Behaviour.h"

namespace zelkar {

class InterstitailEnableAndDisableScript : public engine::Behaviour {
 public:
  void onEnable() override;
};

}  // namespace zelkar

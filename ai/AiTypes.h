#pragma once

namespace zelkar {

/// Registers the behaviours of this subsystem with the type registry.
void registerAiTypes();

}  // namespace zelkar

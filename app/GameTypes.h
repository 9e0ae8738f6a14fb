#pragma once

namespace zelkar {

/// Registers every engine component and game behaviour type (idempotent).
void registerAllTypes();

}  // namespace zelkar

#pragma once
// A small helper shared by the nitro and the jump boost: an instant push along a boat's
// own forward axis, whatever its mass.
namespace engine {
class Object;
}

namespace zelkar {

/// Adds a velocity change of `speed` (m/s) along the boat's forward axis to the body on
/// `boat`; nothing when there is no boat or no body.
void pushForward(engine::Object* boat, float speed);

}  // namespace zelkar

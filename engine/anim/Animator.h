#pragma once
// A small animation state machine driven by integer parameters. Each state is keyed on
// one parameter having one value and holds a pose: the local transforms of named parts
// below the animator's object. When the parameters select another state, the parts blend
// from where they are to the new pose over `blendTime` seconds of game time.
//
// Content:
//   {"type": "Animator", "blendTime": 0.2,
//    "parameters": [{"name": "AnimCounter", "value": 0}],
//    "states": [{"name": "Idle", "parameter": "AnimCounter", "value": 0,
//                "parts": [{"path": "ArmLeft", "position": [..], "rotation": [pitch, yaw, roll]}]},
//               ...]}
// A part a state does not name goes back to its rest pose (its transform when the
// animator woke). Parameters named by states but not listed start at 0. When no state
// matches the parameters, the current state stays.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

/// One part of a pose; position, rotation (Euler degrees) and scale are each optional.
struct PosePart {
  std::string path;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct AnimatorState {
  std::string name;
  std::string parameter;
  int value = 0;
  std::vector<PosePart> parts;
};

struct AnimatorParameter {
  std::string name;
  int value = 0;
};

class Animator : public Behaviour {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// Seconds of game time a change of state takes to blend (0: at once).
  float blendTime = 0.2f;

  /// Index of a parameter for setInteger/getInteger (-1 when there is none). Look it up
  /// once; per-frame code sets by index.
  int parameterId(std::string_view name) const;
  void setInteger(int id, int value);
  int getInteger(int id) const;
  /// By name (a slower lookup; unknown names are ignored and read as 0).
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;

  /// The state shown or blended to now (-1 before the first state is chosen).
  int currentState() const { return current_; }
  /// Its name ("" for none).
  const std::string& currentStateName() const;
  /// 0 when a blend has just begun, 1 once the pose is reached.
  float blendProgress() const { return blend_; }

  void awake() override;
  void update() override;

  static void reflect(TypeBuilder<Animator>& t);

 private:
  struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  struct Part {
    Handle<Object> object;
    Pose rest, from;
  };

  void buildParts();
  int matchingState() const;
  void enterState(int index, bool snap);
  void applyBlend(float t);

  std::vector<Part> parts_;
  std::vector<std::vector<Pose>> targets_;  // per state, one pose per part
  std::vector<int> stateParam_;              // per state, its parameter's index
  int current_ = -1;
  float blend_ = 1;
};

/// Registers the animation components with the type registry.
void registerAnimTypes();

}  // namespace engine

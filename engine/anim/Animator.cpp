/*
 * Reads a pose state machine from content and plays it on the parts below an object. awake
 * resolves every name once: states to parameter indices, part paths to slots, and each state to a
 * full pose over those slots. After that update compares parameter values with the states,
 * enterState notes where the parts are, and applyBlend moves them towards the target. parts_,
 * targets_ and stateParam_ are parallel tables, so changing states or the order of parameters
 * after awake would break their indices.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// ---- content codecs for the state machine's own records --------------------------------

namespace {

/// Reads member `key` of a JSON object through its field codec, keeping the pointer right.
template <class T>
bool readMember(const nlohmann::json& j, const char* key, T& out, LoadContext& ctx) {
  // False means either absent or failed, so callers check ctx.failed() to tell them apart. An
  // absent member leaves out untouched.
  auto it = j.find(key);
  if (it == j.end()) return false;
  std::string base = ctx.pointer;
  // With base "/states/0" and key "name", errors inside the member are located at
  // "/states/0/name".
  ctx.pointer = base + "/" + key;
  FieldCodec<T>::read(*it, out, ctx);
  ctx.pointer = base;
  return !ctx.failed();
}

bool expectObject(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object()) return true;
  ctx.fail("expected an object");
  return false;
}

}  // namespace

template <>
struct FieldCodec<PosePart> {
  static void read(const nlohmann::json& j, PosePart& out, LoadContext& ctx) {
    if (!expectObject(j, ctx)) return;
    if (!readMember(j, "path", out.path, ctx)) {
      // Reports a missing path only if reading it has not already failed, which keeps the first
      // error.
      if (!ctx.failed()) ctx.fail("a pose part needs a \"path\"");
      return;
    }
    // An absent member leaves its flag false, and buildParts then uses the part's rest value for
    // it.
    out.hasPosition = readMember(j, "position", out.position, ctx);
    out.hasRotation = readMember(j, "rotation", out.rotation, ctx);
    out.hasScale = readMember(j, "scale", out.scale, ctx);
  }
  static Value value(const PosePart& p) { return Value::string(p.path); }
};

template <>
struct FieldCodec<AnimatorState> {
  static void read(const nlohmann::json& j, AnimatorState& out, LoadContext& ctx) {
    if (!expectObject(j, ctx)) return;
    readMember(j, "name", out.name, ctx);
    if (!readMember(j, "parameter", out.parameter, ctx) || !readMember(j, "value", out.value, ctx)) {
      if (!ctx.failed()) ctx.fail("a state needs the \"parameter\" and \"value\" it is keyed on");
      return;
    }
    readMember(j, "parts", out.parts, ctx);
  }
  static Value value(const AnimatorState& s) { return Value::string(s.name); }
};

template <>
struct FieldCodec<AnimatorParameter> {
  static void read(const nlohmann::json& j, AnimatorParameter& out, LoadContext& ctx) {
    if (!expectObject(j, ctx)) return;
    if (!readMember(j, "name", out.name, ctx)) {
      if (!ctx.failed()) ctx.fail("a parameter needs a \"name\"");
      return;
    }
    readMember(j, "value", out.value, ctx);
  }
  static Value value(const AnimatorParameter& p) { return Value::integer(p.value); }
};

// ---- parameters ---------------------------------------------------------------------

int Animator::parameterId(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::setInteger(int id, int value) {
  // An index outside the list, including the -1 of a failed lookup, is ignored; getInteger reads
  // it as 0.
  if (id >= 0 && id < static_cast<int>(parameters.size())) parameters[id].value = value;
}

int Animator::getInteger(int id) const {
  return id >= 0 && id < static_cast<int>(parameters.size()) ? parameters[id].value : 0;
}

void Animator::setInteger(std::string_view name, int value) {
  int id = parameterId(name);
  if (id < 0) spdlog::debug("Animator on '{}': no parameter '{}'", object().path(), name);
  setInteger(id, value);
}

int Animator::getInteger(std::string_view name) const { return getInteger(parameterId(name)); }

const std::string& Animator::currentStateName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return current_ >= 0 ? states[current_].name : kNone;
}

// ---- states and poses ---------------------------------------------------------------------

void Animator::awake() {
  // States may name parameters the list leaves out; they start at 0.
  for (const AnimatorState& s : states)
    if (parameterId(s.parameter) < 0) parameters.push_back({s.parameter, 0});
  // Filled after the loop above has added missing parameters, so each state has a valid index.
  stateParam_.clear();
  for (const AnimatorState& s : states) stateParam_.push_back(parameterId(s.parameter));
  buildParts();
  int first = matchingState();
  if (first >= 0) enterState(first, true);
}

void Animator::buildParts() {
  // One slot per distinct part path; every state gets a full pose over all slots, so
  // switching and blending never look anything up by name.
  std::vector<std::string> paths;
  for (const AnimatorState& s : states)
    for (const PosePart& p : s.parts)
      if (std::find(paths.begin(), paths.end(), p.path) == paths.end()) paths.push_back(p.path);

  parts_.clear();
  for (const std::string& path : paths) {
    Part part;
    // A part that is not found keeps its slot with an empty handle. The slots thus stay in step
    // with the poses, and blending skips it.
    if (Object* o = object().find(path)) {
      part.object = o;
      part.rest = {o->transform().localPosition(), o->transform().localRotation(), o->transform().localScale()};
    } else {
      spdlog::debug("Animator on '{}': no part '{}' below it", object().path(), path);
    }
    part.from = part.rest;
    parts_.push_back(part);
  }

  targets_.clear();
  for (const AnimatorState& s : states) {
    std::vector<Pose> pose;
    // Every pose starts as the rest pose and is then overridden. A state giving only a rotation
    // for an arm therefore returns its position and scale to rest.
    for (const Part& p : parts_) pose.push_back(p.rest);
    for (const PosePart& pp : s.parts) {
      auto at = std::find(paths.begin(), paths.end(), pp.path) - paths.begin();
      Pose& target = pose[at];
      if (pp.hasPosition) target.position = pp.position;
      if (pp.hasRotation) target.rotation = pp.rotation;
      if (pp.hasScale) target.scale = pp.scale;
    }
    targets_.push_back(std::move(pose));
  }
}

int Animator::matchingState() const {
  // The first match in list order wins, even if a later state keyed on another parameter matches
  // too.
  for (std::size_t i = 0; i < states.size(); ++i)
    if (getInteger(stateParam_[i]) == states[i].value) return static_cast<int>(i);
  return -1;
}

void Animator::enterState(int index, bool snap) {
  // Starts from the live transforms, not the old target, so a change in mid-blend continues
  // without a jump.
  for (Part& p : parts_)
    if (Object* o = p.object.get())
      p.from = {o->transform().localPosition(), o->transform().localRotation(), o->transform().localScale()};
  current_ = index;
  blend_ = 0;
  applyBlend(snap || blendTime <= 0 ? 1.0f : 0.0f);
}

void Animator::applyBlend(float t) {
  // Clamping lets the last step overshoot: 0.9 plus 0.25 becomes 1, which update takes as settled.
  blend_ = std::clamp(t, 0.0f, 1.0f);
  const std::vector<Pose>& target = targets_[current_];
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    Object* o = parts_[i].object.get();
    if (!o) continue;
    const Pose& a = parts_[i].from;
    const Pose& b = target[i];
    // Interpolates from the fixed start, not from the current transform, so progress is linear:
    // from 0 to 10, a blend of 0.25 gives 2.5.
    o->transform().setLocalPosition(math::lerp(a.position, b.position, blend_));
    o->transform().setLocalRotation(math::slerp(a.rotation, b.rotation, blend_));
    o->transform().setLocalScale(math::lerp(a.scale, b.scale, blend_));
  }
}

void Animator::update() {
  int want = matchingState();
  // Without a match want is -1 and the current state stays, with any blend in progress carrying
  // on.
  if (want >= 0 && want != current_) enterState(want, false);
  // A settled pose is left alone: nothing is written while nothing changes.
  if (current_ < 0 || blend_ >= 1) return;
  // With blendTime 0.2 and a frame of 0.05 s, each step is 0.25, so four updates finish the blend.
  // The first step falls in the same update that enters the state.
  float step = blendTime > 0 ? time().deltaTime / blendTime : 1.0f;
  applyBlend(blend_ + step);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
  // Only the authored fields are exposed; the lookup tables are derived from them in awake.
  t.field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("blendTime", &Animator::blendTime);
}

void registerAnimTypes() { registerType<Animator>("Animator"); }

}  // namespace engine

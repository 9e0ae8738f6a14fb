/*
 * Turns the frame's queued pointer, text, backspace and submit input into calls on interface
 * components. A position is resolved by walking the enabled canvases in draw order to the topmost
 * raycast graphic, then climbing its parents to the first object with a live pointer listener.
 * That object is remembered under the pointer id at the press and gets the drags and the release
 * wherever they happen. Focus and hover are kept between frames and looked up again before use,
 * since their component may be gone by then.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  pressedBy_.reserve(10);
  deliverScratch_.reserve(8);
  canvasScratch_.reserve(16);
  behaviourScratch_.reserve(8);
}

namespace {

// An inactive or destroyed object hides its whole subtree. A disabled canvas does not stop the
// walk, so an enabled canvas nested in it is still collected.
void collectCanvases(Object& o, std::vector<Canvas*>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  if (Canvas* c = o.getComponent<Canvas>(); c && c->enabled()) {
    out.push_back(c);
    return;  // a nested canvas draws as part of its root canvas
  }
  for (Object* child : o.children()) collectCanvases(*child, out);
}

bool isRaycastTarget(const Object& o) {
  for (const auto& c : o.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->raycastTarget && g->enabled()) return true;
  }
  return false;
}

/// Live behaviours of `o` that listen to pointer events, in component order.
void pointerListeners(const Object& o, std::vector<Behaviour*>& out) {
  out.clear();
  for (const auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isLive() && b->listensToPointer()) out.push_back(b);
}

// `top` is carried through the walk and across canvases. Children are tested even when the point
// misses their parent, so parts that overhang it can still be pressed.
void hitIn(Object& o, Vec2 screen, Vec2 point, Object*& top) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  // Later siblings and children draw over earlier ones, so the last hit in this walk
  // is the topmost.
  if (isRaycastTarget(o)) {
    Vec4 r = screenRectOf(o, screen);
    // Edges count as inside: a rectangle of (10, 20, 100, 50) takes x from 10 to 110 and y from 20
    // to 70.
    if (point.x >= r.x && point.x <= r.x + r.z && point.y >= r.y && point.y <= r.y + r.w) top = &o;
  }
  for (Object* child : o.children()) hitIn(*child, screen, point, top);
}

}  // namespace

void UiSystem::canvasesInDrawOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Object* r : engine_.scene().roots()) collectCanvases(*r, out);
  for (Object* r : engine_.persistentScene().roots()) collectCanvases(*r, out);
  // The sort must be stable: canvases with equal sortOrder keep the order collected above, which
  // puts those of the persistent scene over those of the current one.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

Object* UiSystem::hit(Vec2 point) const {
  canvasesInDrawOrder(canvasScratch_);
  Object* top = nullptr;
  for (Canvas* c : canvasScratch_) hitIn(c->object(), screenSize, point, top);
  return top;
}

// A label on a button is hit first, has no listener, and so passes the press up to the button. The
// probe uses behaviourScratch_, so a hit test made by a listener leaves the delivery list alone.
Object* UiSystem::pressTarget(Vec2 point) const {
  for (Object* o = hit(point); o; o = o->parent()) {
    pointerListeners(*o, behaviourScratch_);
    if (!behaviourScratch_.empty()) return o;
  }
  return nullptr;
}

void UiSystem::pointer(const PointerEvent& e) {
  switch (e.phase) {
    case PointerEvent::Phase::Down: pointerDown(e); break;
    case PointerEvent::Phase::Move: pointerMove(e); break;
    case PointerEvent::Phase::Up: pointerUp(e); break;
  }
}

void UiSystem::pointerDown(const PointerEvent& e) {
  // A finger that is already down (a lost release) lets go first.
  if (std::any_of(pressedBy_.begin(), pressedBy_.end(), [&](const Press& p) { return p.pointerId == e.pointerId; })) {
    // The release made up here carries the new press's position, so the old button counts as
    // released inside only if the finger came down on it again.
    PointerEvent up = e;
    up.phase = PointerEvent::Phase::Up;
    pointerUp(up);
  }
  Object* target = pressTarget(e.position);
  InputField* field = focused_.get();
  // Pressing anything but the focused field ends its edit, and the end-edit listeners run before
  // the new press is delivered.
  if (field && (!target || target->getComponent<InputField>() != field)) focus(nullptr);
  // A press on nothing is recorded too, so its drags and release stay with nothing instead of
  // going to whatever the finger slides onto.
  pressedBy_.push_back({e.pointerId, target});
  if (!target) return;
  std::vector<Behaviour*>& listeners = deliverScratch_;
  pointerListeners(*target, listeners);
  // Liveness is asked again for each listener because an earlier one may have disabled or
  // destroyed it.
  for (Behaviour* b : listeners)
    if (b->isLive()) b->onPointerDown(e);
}

void UiSystem::pointerMove(const PointerEvent& e) {
  if (e.pointerId == 0) updateHover(e.position);
  for (const Press& p : pressedBy_) {
    if (p.pointerId != e.pointerId) continue;
    Object* target = p.target.get();
    if (!target) return;
    std::vector<Behaviour*>& listeners = deliverScratch_;
    pointerListeners(*target, listeners);
    for (Behaviour* b : listeners)
      if (b->isLive()) b->onDrag(e);
    return;
  }
}

void UiSystem::pointerUp(const PointerEvent& e) {
  auto it = std::find_if(pressedBy_.begin(), pressedBy_.end(), [&](const Press& p) { return p.pointerId == e.pointerId; });
  if (it == pressedBy_.end()) return;
  Object* target = it->target.get();
  // The entry goes before any listener runs, so the press ends even when its target is gone and
  // `it` is not needed after listeners may have changed the list.
  pressedBy_.erase(it);
  if (!target) return;
  // A button clicks only when the release lands on the element it was pressed on; every
  // pressed listener hears the release wherever it happens (pedals let go outside too).
  bool inside = pressTarget(e.position) == target;
  std::vector<Behaviour*>& listeners = deliverScratch_;
  pointerListeners(*target, listeners);
  for (Behaviour* b : listeners)
    if (auto* button = dynamic_cast<Button*>(b)) button->releaseInside_ = inside;
  for (Behaviour* b : listeners)
    if (b->isLive()) b->onPointerUp(e);
}

void UiSystem::updateHover(Vec2 point) {
  Object* target = pressTarget(point);
  Button* now = target ? target->getComponent<Button>() : nullptr;
  Button* before = hovered_.get();
  if (before == now) return;
  if (before) before->hovered_ = false;
  if (now) now->hovered_ = true;
  hovered_ = now;
}

void UiSystem::focus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  focused_ = field;
  if (field) field->focused_ = true;
  if (!old) return;
  old->focused_ = false;
  old->composition.clear();
  // A copy is walked, so a listener may add or remove listeners. Focus has already moved by now,
  // so a listener that calls focus sees the finished state.
  auto listeners = old->endEdit_;
  for (auto& f : listeners) f(old->text);
}

void UiSystem::textInput(const std::string& utf8) {
  InputField* field = focused_.get();
  if (!field || !field->interactable || !field->isLive() || utf8.empty()) return;
  field->composition.clear();
  field->setText(field->text + utf8);
}

void UiSystem::backspace() {
  InputField* field = focused_.get();
  if (!field || !field->interactable || !field->isLive()) return;
  std::string t = field->text;
  utf8::popBack(t);
  field->setText(t);
}

void UiSystem::submit() { focus(nullptr); }

// The order matters. Composition is set before typed text because textInput clears it, so a commit
// in the same frame wins. Submit comes last, so end-edit listeners get the text with this frame's
// typing and backspaces applied.
void UiSystem::processInput() {
  Input& in = engine_.input();
  for (std::size_t i = 0; i < in.pointerEvents.size(); ++i) pointer(in.pointerEvents[i]);
  if (InputField* field = focused_.get(); field && in.compositionChanged) field->composition = in.composition;
  if (!in.typedText.empty()) textInput(in.typedText);
  for (int i = 0; i < in.backspaces; ++i) backspace();
  if (in.submits > 0) submit();
}

}  // namespace engine

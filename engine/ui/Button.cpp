#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"

namespace engine {

bool Button::canClick() const {
  return interactable && enabled() && object().activeInHierarchy() && !object().destroyed();
}

void Button::click() {
  if (!canClick()) return;
  // Content bindings first, then the listeners added by code, as the game expects.
  // Copies: a handler may rebind this very button (a panel switching its listeners).
  std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings)
    if (Component* c = b.target.get()) Registry::call(*c, b.op, b.arg);
  std::vector<std::function<void()>> listeners = listeners_;
  for (auto& f : listeners) f();
}

bool Button::bound(std::string_view typeName, OpName op) const {
  for (const Binding& b : onClick)
    if (b.op == op && b.typeName == typeName) return true;
  return false;
}

Color Button::currentTint() const {
  if (!interactable) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return hoverColor;
  return normalColor;
}

void Button::onPointerUp(const PointerEvent&) {
  bool inside = releaseInside_;
  pressed_ = false;
  releaseInside_ = false;
  if (inside) click();
}

void Button::onDisable() {
  pressed_ = false;
  hovered_ = false;
  releaseInside_ = false;
}

}  // namespace engine

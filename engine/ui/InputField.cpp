/*
 * Holds an input field's text within its limit, mirrors it into the label and placeholder, and
 * takes or gives up keyboard focus through the UI system.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::setText(const std::string& t) {
  std::string next = characterLimit > 0 ? std::string(utf8::prefix(t, static_cast<std::size_t>(characterLimit))) : t;
  bool changed = next != text;
  text = std::move(next);
  if (isLive()) showText();
  if (!changed) return;
  // A copy, since a listener may add another and reallocate the vector. Listeners get `text`
  // itself, so later ones see what an earlier one set.
  auto listeners = changed_;
  for (auto& f : listeners) f(text);
}

void InputField::showText() {
  if (Text* label = textComponent.get()) label->text = text;
  if (Object* p = placeholder.get()) p->setActive(text.empty());
}

void InputField::onPointerDown(const PointerEvent&) {
  if (interactable) engine().ui().focus(this);
}

void InputField::onEnable() {
  // Content may give a text longer than its limit; the field never shows more.
  setText(text);
  showText();
}

void InputField::onDisable() {
  if (focused_) engine().ui().focus(nullptr);
}

}  // namespace engine

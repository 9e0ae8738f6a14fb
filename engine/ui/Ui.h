#pragma once
// The interface toolkit, data side: canvases, rect transforms and the elements the game
// reads and writes (text, image, button, pedal button, slider, input field). Everything
// keeps its state headless; the renderer draws it when there is a window.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/OpName.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A pointer (mouse or finger) event in screen pixels, y down from the top left.
struct PointerEvent {
  enum class Phase { Down, Move, Up } phase = Phase::Down;
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};
};

/// Root of an interface tree, in screen space, scaled from a reference resolution.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  int sortOrder = 0;
  /// Screen pixels per reference unit for the current screen (match by height).
  float scaleFactor(Vec2 screen) const;
};

/// Where an element sits inside its parent's rectangle (reference units, y up like the
/// common editor convention: anchors (0,0) bottom left, (1,1) top right).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// The element's rectangle in screen pixels (x, y of the top left corner, width, height).
  Vec4 screenRect(Vec2 screen) const;
  bool contains(Vec2 screen, Vec2 point) const;
};

/// Something drawn by the interface that can take pointer presses.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Whether pointer presses stop here (a shown cover over a button takes the press).
  bool raycastTarget = true;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 28;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  bool bold = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Kept within 0..1 on every write.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);

 private:
  float fillAmount_ = 1.0f;
};

/// A content binding: which operation of which component a button calls.
struct Binding {
  Handle<Component> target;
  OpName op;
  Value arg;
  std::string typeName;  // for click-for and messages
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color hoverColor{0.95f, 0.95f, 0.95f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  /// Bindings read from content, run on every click before the run-time listeners.
  std::vector<Binding> onClick;

  /// Adds a handler called on every click (the game's AddListener).
  void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  /// Press and release: runs the bindings and listeners (if interactable).
  void click();
  bool bound(std::string_view typeName, OpName op) const;
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  void onPointerDown(const PointerEvent&) override { pressed_ = true; }
  void onPointerUp(const PointerEvent&) override;

 private:
  friend class UiSystem;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  bool hovered_ = false;
  bool releaseInside_ = false;
};

/// A pedal: `pressing` is set on press and cleared on release, also when the finger is
/// released outside the pedal.
class PedalButton : public Behaviour {
 public:
  bool pressing = false;
  void onPointerDown(const PointerEvent&) override { pressing = true; }
  void onPointerUp(const PointerEvent&) override { pressing = false; }
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  float value() const { return value_; }
  /// Clamped to [minValue, maxValue] (rounded when wholeNumbers).
  void setValue(float v);
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  float value_ = 0;
};

class InputField : public Behaviour {
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  bool interactable = true;
  /// Sets the text, cut to the character limit.
  void setText(const std::string& t);
  bool focused() const { return focused_; }
  /// IME composition shown at the caret while typing.
  std::string composition;
  void onPointerDown(const PointerEvent&) override;

 private:
  friend class UiSystem;
  bool focused_ = false;
};

/// Routes pointer events to the topmost active element under the pointer and keeps the
/// screen size the layout uses.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  Vec2 screenSize{1280, 720};

  /// Delivers one pointer event (frame step 4, or a scenario's pointer command).
  void pointer(const PointerEvent& e);
  /// Text typed into the focused input field (UTF-8).
  void textInput(const std::string& utf8);
  void backspace();
  /// The topmost element (object with a raycast-target graphic) under a screen point.
  Object* hit(Vec2 point) const;
  int activeTouches() const { return static_cast<int>(pressedBy_.size()); }
  InputField* focusedField() const { return focused_.get(); }

 private:
  Engine& engine_;
  struct Press {
    int pointerId;
    Handle<Object> target;
  };
  std::vector<Press> pressedBy_;
  Handle<InputField> focused_;
};

/// Registers the interface components with the type registry.
void registerUiTypes();

}  // namespace engine

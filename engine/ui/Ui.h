#pragma once
// The interface toolkit, data side: canvases, rect transforms and the elements the game
// reads and writes (text, image, button, pedal button, slider, input field). Everything
// keeps its state headless; the renderer draws it when there is a window.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/OpName.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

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
  static void reflect(TypeBuilder<Canvas>& t);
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
  static void reflect(TypeBuilder<RectTransform>& t);
};

/// The screen rectangle (x, y top left, width, height, in pixels) of any object under a
/// canvas: its rect transform's, or its parent's when it has none.
Vec4 screenRectOf(const Object& o, Vec2 screen);
/// Screen pixels per reference unit at an object (its canvas' scale times local scales).
float uiScaleOf(const Object& o, Vec2 screen);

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
  static void reflect(TypeBuilder<Text>& t);
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  /// Radial360 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Kept within 0..1 on every write.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);
  static void reflect(TypeBuilder<Image>& t);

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
  void removeAllListeners() { listeners_.clear(); }
  /// Press and release: runs the bindings and listeners (if interactable).
  void click();
  /// Interactable, enabled and on an object that is active in the hierarchy.
  bool canClick() const;
  bool bound(std::string_view typeName, OpName op) const;
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  /// The tint its graphic is drawn with now (normal, hover, pressed or disabled).
  Color currentTint() const;

  void onPointerDown(const PointerEvent&) override { pressed_ = true; }
  void onPointerUp(const PointerEvent&) override;
  void onDisable() override;
  static void reflect(TypeBuilder<Button>& t);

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
  /// A pedal whose object is hidden lets go (its finger can no longer release it).
  void onDisable() override { pressing = false; }
  static void reflect(TypeBuilder<PedalButton>& t);
};

/// A horizontal slider: the track is the object's rect, the value follows the pointer.
class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Color trackColor{0.25f, 0.25f, 0.3f, 0.9f};
  Color fillColor{0.3f, 0.65f, 1.0f, 1};
  Color handleColor{1, 1, 1, 1};
  float value() const { return value_; }
  /// Clamped to [minValue, maxValue] (rounded when wholeNumbers).
  void setValue(float v);
  /// Where the value lies between min and max, 0..1.
  float normalizedValue() const;
  /// Called with the new value whenever it changes.
  void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  static void reflect(TypeBuilder<Slider>& t);

 private:
  void followPointer(Vec2 position);
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

class InputField : public Behaviour {
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  bool interactable = true;
  /// The label that shows the text (kept in step with `text`); none: drawn by the field.
  Handle<Text> textComponent;
  /// Shown while the text is empty (its object is shown and hidden).
  Handle<Object> placeholder;
  float fontSize = 28;
  Color textColor{0.1f, 0.1f, 0.1f, 1};
  /// Sets the text, cut to the character limit.
  void setText(const std::string& t);
  bool focused() const { return focused_; }
  /// IME composition shown at the caret while typing.
  std::string composition;
  /// Called with the text after every change / when editing ends (Enter or focus lost).
  void addValueChangedListener(std::function<void(const std::string&)> f) { changed_.push_back(std::move(f)); }
  void addEndEditListener(std::function<void(const std::string&)> f) { endEdit_.push_back(std::move(f)); }
  void onPointerDown(const PointerEvent&) override;
  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<InputField>& t);

 private:
  friend class UiSystem;
  void showText();
  bool focused_ = false;
  std::vector<std::function<void(const std::string&)>> changed_;
  std::vector<std::function<void(const std::string&)>> endEdit_;
};

/// Routes pointer events to the topmost active element under the pointer and keeps the
/// screen size the layout uses. As a frame system it delivers the frame's input at step 4.
class UiSystem : public FrameSystem {
 public:
  explicit UiSystem(Engine& engine);
  Vec2 screenSize{1280, 720};

  /// Delivers one pointer event (frame step 4, or a scenario's pointer command).
  void pointer(const PointerEvent& e);
  /// Text typed into the focused input field (UTF-8).
  void textInput(const std::string& utf8);
  void backspace();
  /// Ends editing of the focused input field (Enter), calling its end-edit listeners.
  void submit();
  /// Gives the keyboard to a field (null: to none); the previous field ends editing.
  void focus(InputField* field);
  /// The topmost element (object with a raycast-target graphic) under a screen point.
  Object* hit(Vec2 point) const;
  /// The object that takes a press at the point: the first one, from the hit element up
  /// through its parents, with a live behaviour that listens to pointer events.
  Object* pressTarget(Vec2 point) const;
  int activeTouches() const { return static_cast<int>(pressedBy_.size()); }
  InputField* focusedField() const { return focused_.get(); }
  /// Root canvases of the scene and of the persistent objects, in drawing order
  /// (sort order, then scene before persistent, then hierarchy order).
  void canvasesInDrawOrder(std::vector<Canvas*>& out) const;

  /// Frame step 4: the platform's pointer events, typed text and Enter for this frame.
  void processInput() override;

 private:
  void pointerDown(const PointerEvent& e);
  void pointerMove(const PointerEvent& e);
  void pointerUp(const PointerEvent& e);
  void updateHover(Vec2 point);

  Engine& engine_;
  struct Press {
    int pointerId;
    Handle<Object> target;
  };
  std::vector<Press> pressedBy_;
  Handle<InputField> focused_;
  Handle<Button> hovered_;
  mutable std::vector<Canvas*> canvasScratch_;
  mutable std::vector<Behaviour*> behaviourScratch_;
  std::vector<Behaviour*> deliverScratch_;  // the receivers of the event being delivered
};

/// Registers the interface components with the type registry.
void registerUiTypes();

}  // namespace engine

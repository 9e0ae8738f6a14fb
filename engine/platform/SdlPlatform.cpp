/*
 * Opens an SDL window with a GL context and turns SDL's event queue into the engine's Input. A
 * window must be open before a poll delivers events. Each poll starts a new input frame, switches
 * text input to match the focused field, drains the queue, and then publishes each action as the
 * OR of three held states: keys, controller buttons and controller axes. Those states outlive the
 * frame, because SDL reports changes and not what is still held.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/platform/SdlKeyMap.h"
#include "engine/ui/Ui.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Raw axis units, where full deflection is 32767: stick readings below 8000, about 24%, count as
// centred.
constexpr Sint16 kStickDeadZone = 8000;
// A trigger counts as pressed above about 27% of its travel.
constexpr Sint16 kTriggerThreshold = 9000;
// On the scaled -1 to 1 axis: past half way the stick also sets the on/off steering action, beside
// the analogue value.
constexpr float kStickSteerThreshold = 0.5f;
}  // namespace

std::unique_ptr<PlatformBackend> createSdlPlatform() {
  auto p = std::make_unique<SdlPlatform>();
  // A constructor that failed leaves an object without SDL behind it, so it is dropped here and
  // the caller gets null.
  if (!p->ok()) return nullptr;
  return p;
}

SdlPlatform::SdlPlatform() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    spdlog::error("SDL video could not start: {} (for a run without a display use --headless, "
                  "or SDL_VIDEODRIVER=offscreen for pictures)", SDL_GetError());
    return;
  }
  ok_ = true;
  startTicks_ = SDL_GetPerformanceCounter();
  // Ten fingers fit without reallocating; the vector still grows for more.
  fingers_.reserve(10);
}

SdlPlatform::~SdlPlatform() {
  // Controllers and the context go before the window, and the subsystems last. They are quit only
  // if the constructor started them, since SDL counts starts against quits.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

bool SdlPlatform::createWindow(const WindowConfig& config) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop OpenGL 3.3 core first; phones and some drivers only offer GLES 3.
  struct Attempt {
    int profile, major, minor;
  } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const Attempt& a : attempts) {
    if (config.gles && a.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
    // SDL applies these attributes when it creates the window and context, so each attempt sets
    // them first and opens a new window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
      break;
    }
    // This window was made for the profile that just failed. Clearing the pointer also tells the
    // check after the loop that no attempt has worked.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    spdlog::error("no window with an OpenGL 3.3 or GLES 3 context: {}", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (config.vsync && SDL_GL_SetSwapInterval(1) != 0) spdlog::debug("vsync not available: {}", SDL_GetError());
  // setFullscreen compares against this, so it must match the flags the window was opened with.
  fullscreen_ = config.fullscreen;
  // SDL starts with text input on; the game turns it on only while a field has focus.
  SDL_StopTextInput();
  textInput_ = false;
  return true;
}

void SdlPlatform::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

Vec2 SdlPlatform::screenSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Drawable pixels per window coordinate on each axis: a 1280-wide window with a 2560-wide drawable
// gives 2. A window of zero size gives 1 instead of dividing by zero.
Vec2 SdlPlatform::pixelScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 d = screenSize();
  return ww > 0 && wh > 0 ? Vec2(d.x / ww, d.y / wh) : Vec2(1, 1);
}

double SdlPlatform::seconds() const {
  // The counters are subtracted as integers before the conversion, so a large counter value costs
  // no precision.
  return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::setTextInput(bool on, Vec4 fieldRect) {
  if (on) {
    // The IME's candidate window opens beside the field (window coordinates).
    Vec2 s = pixelScale();
    // The field comes in drawable pixels, so it is divided by the scale: x = 300 at a scale of 2
    // becomes 150.
    SDL_Rect r{static_cast<int>(fieldRect.x / s.x), static_cast<int>(fieldRect.y / s.y),
               static_cast<int>(fieldRect.z / s.x), static_cast<int>(fieldRect.w / s.y)};
    SDL_SetTextInputRect(&r);
    if (!textInput_) SDL_StartTextInput();
  } else if (textInput_) {
    SDL_StopTextInput();
  }
  textInput_ = on;
}

void SdlPlatform::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullscreen_ = on;
}

// Compares the focus with textInput_, so SDL is told only when typing starts or stops, not every
// frame.
void SdlPlatform::followFocus(UiSystem& ui) {
  InputField* field = ui.focusedField();
  if (field && !textInput_) {
    setTextInput(true, screenRectOf(field->object(), ui.screenSize));
  } else if (!field && textInput_) {
    setTextInput(false, {});
  }
}

void SdlPlatform::pollEvents(Input& input, UiSystem& ui) {
  input.beginFrame();
  if (!window_) return;
  // Needed before followFocus, which places the field by it, and set again after the events
  // because a resize may be among them.
  ui.screenSize = screenSize();
  // Typing goes on only once a field has the keyboard (it was focused last frame).
  followFocus(ui);
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input);
  // Letting go of W keeps the gas on while the right trigger is still held. Publishing once after
  // the queue is drained makes the order of events from different sources irrelevant.
  for (std::size_t i = 0; i < kActions; ++i) input.setAction(static_cast<Action>(i), keys_[i] || pad_[i] || stick_[i]);
  ui.screenSize = screenSize();
}

void SdlPlatform::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key, input); break;
    // Text counts only while a field has the keyboard (SDL may deliver it anyway).
    case SDL_TEXTINPUT:
      if (textInput_) input.typedText += e.text.text;
      break;
    case SDL_TEXTEDITING:
      if (!textInput_) break;
      // Replaces the text, where typed text is appended. The flag lets a reader tell a composition
      // that became empty from one that did not change.
      input.composition = e.edit.text;
      input.compositionChanged = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; they are taken as fingers below.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Pointer 0 is the mouse; fingers are numbered from 1.
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, 0,
              {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, {0, 0}, input);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer(PointerEvent::Phase::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
              {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)}, input);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      // Finger positions arrive as fractions of the window: 0.5 across a 1280-wide window becomes
      // 640, which pointer() then scales to pixels.
      SDL_GetWindowSize(window_, &w, &h);
      Vec2 at{e.tfinger.x * w, e.tfinger.y * h}, delta{e.tfinger.dx * w, e.tfinger.dy * h};
      PointerEvent::Phase phase = e.type == SDL_FINGERDOWN   ? PointerEvent::Phase::Down
                                  : e.type == SDL_FINGERUP   ? PointerEvent::Phase::Up
                                                             : PointerEvent::Phase::Move;
      int id = fingerPointer(e.tfinger.fingerId, phase == PointerEvent::Phase::Down);
      if (id == 0) break;  // a finger we never saw go down
      pointer(phase, id, at, delta, input);
      if (phase == PointerEvent::Phase::Up) releaseFinger(e.tfinger.fingerId);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // A controller must be open before it sends button and axis events. SDL also announces those
      // already plugged in at the start this way.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here `which` is an instance id, while the added event carries a device index, so the open
      // handles are searched for it.
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          break;
        }
      // Lets go of what was held, so that a button down at the moment of unplugging does not stay
      // pressed.
      pad_.fill(false);
      stick_.fill(false);
      input.steerAxis = 0;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto a = actionForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
        pad_[static_cast<std::size_t>(*a)] = e.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis, input); break;
    default: break;
  }
}

void SdlPlatform::key(const SDL_KeyboardEvent& e, Input& input) {
  bool down = e.type == SDL_KEYDOWN;
  SDL_Keycode k = e.keysym.sym;
  // Counted ahead of the repeat check, so that holding Backspace keeps deleting.
  if (down && textInput_) {
    if (k == SDLK_BACKSPACE) ++input.backspaces;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) ++input.submits;
  }
  // Returns before the action lookup, and ignores repeats so that a held key does not flip the
  // mode back and forth.
  if (down && !e.repeat && (k == SDLK_F11 || (k == SDLK_RETURN && (e.keysym.mod & KMOD_ALT)))) {
    setFullscreen(!fullscreen_);
    return;
  }
  if (e.repeat) return;
  if (auto a = actionForKey(k)) keys_[static_cast<std::size_t>(*a)] = down;
}

void SdlPlatform::controllerAxis(const SDL_ControllerAxisEvent& e, Input& input) {
  auto set = [&](Action a, bool on) { stick_[static_cast<std::size_t>(a)] = on; };
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: {
      // The clamp is for -32768, which would land just below -1. A reading of 20000 gives 0.61 and
      // also sets SteerRight; 10000 gives 0.31 and moves only steerAxis.
      float x = std::abs(e.value) < kStickDeadZone ? 0.0f : std::clamp(e.value / 32767.0f, -1.0f, 1.0f);
      input.steerAxis = x;
      set(Action::SteerLeft, x < -kStickSteerThreshold);
      set(Action::SteerRight, x > kStickSteerThreshold);
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: set(Action::Gas, e.value > kTriggerThreshold); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: set(Action::Brake, e.value > kTriggerThreshold); break;
    default: break;
  }
}

void SdlPlatform::pointer(PointerEvent::Phase phase, int id, Vec2 windowPos, Vec2 windowDelta, Input& input) {
  // The interface lays out in drawable pixels; a high-density window has more of them.
  Vec2 s = pixelScale();
  input.pushPointer({phase, id, windowPos * s, windowDelta * s});
}

// A finger's pointer id is its slot index plus one, which leaves 0 free to mean "unknown" here.
// With ids 1 and 2 down, lifting the first lets the next finger take 1 while the other keeps 2.
int SdlPlatform::fingerPointer(SDL_FingerID finger, bool create) {
  // Known fingers are looked up first, even on a press, so that one finger never holds two slots.
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].id == finger) return static_cast<int>(i) + 1;
  if (!create) return 0;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      fingers_[i] = {finger, true};
      return static_cast<int>(i) + 1;
    }
  fingers_.push_back({finger, true});
  return static_cast<int>(fingers_.size());
}

void SdlPlatform::releaseFinger(SDL_FingerID finger) {
  // Slots are marked free and not erased, since erasing would shift the later ones and change the
  // ids of fingers still down.
  for (FingerSlot& f : fingers_)
    if (f.used && f.id == finger) f.used = false;
}

}  // namespace engine

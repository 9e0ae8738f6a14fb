// Clicking, holding a pedal and typing through real SDL events: pushed into SDL's queue,
// read by the platform, delivered by the frame's input step.
#include "engine/platform/SdlKeyMap.h"
#include "render/WindowWorld.h"

#include <SDL2/SDL.h>

#include <cstring>

using namespace engine;

namespace {

// Drives three on-screen controls through SDL's own event queue in a window that has no renderer.
// The helpers build zero-filled events and push them; nothing reacts until windowFrame() polls the
// queue and then runs one engine frame, so each test pushes, runs a frame and then checks the
// click count, the pedal, the field or the input state. The controls exist only when the window
// was created, so a test must assert ready() before it uses them. The key map test needs no window
// and calls the mapping functions directly.
struct Controls {
  zktest::WindowWorld w{false};
  int clicks = 0;
  PedalButton* gas = nullptr;
  InputField* name = nullptr;

  Controls() {
    // Without a window gas and name stay null, and using them would crash the test.
    if (!w.ready()) return;
    Object* canvas = w.canvas();
    // On a 640x360 window the canvas scale is 0.5: reference units are two pixels.
    Object* play = w.element("Play", canvas, {0, 200}, {300, 100});  // centre (320, 80)
    play->addComponent<Image>();
    // The listener keeps the address of this object, so a Controls must stay where it was built;
    // the tests hold it as a local variable.
    play->addComponent<Button>()->addListener([this] { ++clicks; });
    // Canvas y grows upwards and window y downwards: x is 320 + 500 * 0.5 = 570 and y is 180 + 250
    // * 0.5 = 305. At that scale the pedal covers 60x80 pixels.
    Object* pedal = w.element("Gas", canvas, {500, -250}, {120, 160});  // centre (570, 305)
    pedal->addComponent<Image>();
    gas = pedal->addComponent<PedalButton>();
    Object* field = w.element("Name", canvas, {0, -50}, {400, 60});  // centre (320, 205)
    field->addComponent<Image>();
    name = field->addComponent<InputField>();
    // The limit counts characters, not bytes, which the typing test relies on.
    name->characterLimit = 6;
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    // SDL copies the event into its queue and returns 1 when it was added. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // The same two ids in every event make down, motion and up one continuous touch.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window, so these divisors must match the
    // default 640x360 window: x 570 becomes 0.890625.
    e.tfinger.x = x / 640.0f;
    e.tfinger.y = y / 360.0f;
    e.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most one byte less than the array is copied, and the zero-filled event supplies the
    // terminator. A longer text would be cut, possibly inside a UTF-8 character.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

}  // namespace

TEST(SdlEvents, AMouseClickOnAButtonClicksIt) {
  Controls c;
  ASSERT_TRUE(c.w.ready()) << "no offscreen window";
  c.mouse(SDL_MOUSEBUTTONDOWN, 320, 80);
  c.w.windowFrame();
  EXPECT_EQ(c.clicks, 0) << "a click happens on release";
  // Two pixels of movement still end on the button, which covers 150x50 pixels around (320, 80).
  c.mouse(SDL_MOUSEBUTTONUP, 322, 82);
  c.w.windowFrame();
  EXPECT_EQ(c.clicks, 1);
  c.mouse(SDL_MOUSEBUTTONDOWN, 320, 80);
  // Press and release are queued together, so one frame has to handle both in order.
  c.mouse(SDL_MOUSEBUTTONUP, 20, 20);  // released off the button
  c.w.windowFrame();
  EXPECT_EQ(c.clicks, 1);
}

TEST(SdlEvents, AFingerHoldsThePedalUntilItLiftsEvenOffThePedal) {
  Controls c;
  ASSERT_TRUE(c.w.ready()) << "no offscreen window";
  c.finger(SDL_FINGERDOWN, 570, 305);
  c.w.windowFrame();
  EXPECT_TRUE(c.gas->pressing);
  EXPECT_EQ(c.w.ui.activeTouches(), 1);
  // This point lies over the name field, which spans x 220 to 420 and y 190 to 220, yet the touch
  // still belongs to the pedal where it began.
  c.finger(SDL_FINGERMOTION, 400, 200);
  c.w.windowFrame();
  EXPECT_TRUE(c.gas->pressing) << "sliding off keeps the pedal down";
  c.finger(SDL_FINGERUP, 400, 200);
  c.w.windowFrame();
  EXPECT_FALSE(c.gas->pressing);
  EXPECT_EQ(c.w.ui.activeTouches(), 0);
}

TEST(SdlEvents, TypingReachesTheFocusedFieldUpToItsLimit) {
  Controls c;
  ASSERT_TRUE(c.w.ready()) << "no offscreen window";
  c.w.windowFrame();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the keyboard yet";
  c.text("x");  // typed before a field is focused: goes nowhere
  c.mouse(SDL_MOUSEBUTTONDOWN, 320, 205);
  c.mouse(SDL_MOUSEBUTTONUP, 320, 205);
  c.w.windowFrame();
  ASSERT_TRUE(c.name->focused());
  c.w.windowFrame();  // the platform turns text input on for the focused field
  EXPECT_TRUE(SDL_IsTextInputActive());
  c.text("Zel");
  c.text("船长");
  c.text("xyz");
  c.w.windowFrame();
  // "Zel" and the two Chinese characters make five, so one place is left and only the x of "xyz"
  // fits. Counted in bytes the first two texts would already be nine.
  EXPECT_EQ(c.name->text, "Zel船长x");
  c.key(SDL_KEYDOWN, SDLK_BACKSPACE);
  c.key(SDL_KEYUP, SDLK_BACKSPACE);
  c.w.windowFrame();
  EXPECT_EQ(c.name->text, "Zel船长");
  c.key(SDL_KEYDOWN, SDLK_RETURN);
  c.w.windowFrame();
  EXPECT_FALSE(c.name->focused()) << "Enter ends the editing";
  // The field loses focus during the engine frame, after that frame's events were polled, so the
  // platform can turn text input off only at the next poll.
  c.w.windowFrame();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(SdlEvents, KeysDriveTheGameActions) {
  Controls c;
  ASSERT_TRUE(c.w.ready()) << "no offscreen window";
  c.key(SDL_KEYDOWN, SDLK_w);
  c.key(SDL_KEYDOWN, SDLK_ESCAPE);
  c.w.windowFrame();
  EXPECT_TRUE(c.w.input.held(Action::Gas));
  EXPECT_TRUE(c.w.input.backKeyDown());
  // No new event arrives for this frame: a held action lasts until its key goes up, while the back
  // key reports only the frame of its press.
  c.w.windowFrame();
  EXPECT_TRUE(c.w.input.held(Action::Gas)) << "still held";
  EXPECT_FALSE(c.w.input.backKeyDown()) << "the back key is pressed once";
  c.key(SDL_KEYUP, SDLK_w);
  c.w.windowFrame();
  EXPECT_FALSE(c.w.input.held(Action::Gas));
}

TEST(SdlKeyMap, KeysAndControllerButtonsMapToActions) {
  struct Key {
    SDL_Keycode key;
    Action action;
  } keys[] = {{SDLK_ESCAPE, Action::Back},   {SDLK_UP, Action::Gas},         {SDLK_w, Action::Gas},
              {SDLK_DOWN, Action::Brake},    {SDLK_s, Action::Brake},        {SDLK_LEFT, Action::SteerLeft},
              {SDLK_a, Action::SteerLeft},   {SDLK_RIGHT, Action::SteerRight}, {SDLK_d, Action::SteerRight},
              {SDLK_SPACE, Action::Handbrake}, {SDLK_c, Action::Camera},     {SDLK_n, Action::Nitro},
              {SDLK_p, Action::Pause},       {SDLK_AC_BACK, Action::Back}};
  // The result is an optional, so an unmapped key is unequal to every action and fails here; the
  // key's name tells which one.
  for (const Key& k : keys) EXPECT_EQ(actionForKey(k.key), k.action) << SDL_GetKeyName(k.key);
  EXPECT_FALSE(actionForKey(SDLK_q).has_value());
  struct Pad {
    SDL_GameControllerButton button;
    Action action;
  } pads[] = {{SDL_CONTROLLER_BUTTON_A, Action::Gas},       {SDL_CONTROLLER_BUTTON_B, Action::Brake},
              {SDL_CONTROLLER_BUTTON_X, Action::Handbrake}, {SDL_CONTROLLER_BUTTON_Y, Action::Camera},
              {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Action::Nitro}, {SDL_CONTROLLER_BUTTON_START, Action::Pause},
              {SDL_CONTROLLER_BUTTON_BACK, Action::Back},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::SteerLeft}};
  for (const Pad& p : pads) EXPECT_EQ(actionForButton(p.button), p.action) << static_cast<int>(p.button);
}

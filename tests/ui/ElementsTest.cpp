// Images, input fields and sliders keep their values as the game and content write them.
#include "engine/ui/Utf8.h"
#include "ui/UiWorld.h"

#include <cmath>
#include <limits>

using namespace engine;

// Checks how UI elements hold values that arrive from code, from JSON content and from simulated
// input. Image keeps its fill amount in range on both the setter and the content path, InputField
// limits its text in characters, and Slider turns a pointer position into a value and tells its
// listeners. NameEntry sets up a field and a second element so that focus can move between them;
// typing has no effect until the field has been tapped.
TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
  struct Case {
    float written, kept;
  } cases[] = {{0.5f, 0.5f}, {-0.25f, 0.0f}, {1.75f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    Image img;
    // NaN fails every ordered comparison, so what a clamp makes of it depends on how the clamp is
    // written; the NaN row fixes the result at 0. Infinity counts as too large and gives 1.
    img.setFillAmount(c.written);
    EXPECT_EQ(img.fillAmount(), c.kept) << "written " << c.written;
  }
}

TEST(UiImage, ContentFillAmountIsClampedAndMethodsReadByName) {
  zktest::UiWorld w;
  auto err = w.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gauge", "components": [{"type": "Image", "fillMethod": "Radial360", "fillAmount": 3}]},
      {"name": "Bar", "components": [{"type": "Image", "fillMethod": 1, "fillAmount": 0.25}]}]}]})");
  ASSERT_FALSE(err) << err->describe();
  Image* gauge = w.scene().find("Canvas/Gauge")->getComponent<Image>();
  Image* bar = w.scene().find("Canvas/Bar")->getComponent<Image>();
  EXPECT_EQ(gauge->fillMethod, FillMethod::Radial360);
  // The content asked for 3, so the limit holds on load as well as in setFillAmount.
  EXPECT_EQ(gauge->fillAmount(), 1.0f);
  // Content may give the method as a number too: Bar wrote 1.
  EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(bar->fillAmount(), 0.25f);
  // Reading through the reflected field must show the clamped 1, not the 3 from the content, and
  // the next check expects the method as a quoted name.
  EXPECT_EQ(gauge->type()->field("fillAmount")->get(gauge).display(), "1");
  EXPECT_EQ(gauge->type()->field("fillMethod")->get(gauge).display(), "\"Radial360\"");

  auto bad = w.loadJson(R"({"objects": [{"name": "G", "components": [{"type": "Image", "fillMethod": "Diagonal"}]}]})");
  ASSERT_TRUE(bad);
  // The error has to mention a valid name, so whoever wrote "Diagonal" can see what is accepted.
  EXPECT_NE(bad->message.find("Radial360"), std::string::npos) << bad->message;
}

TEST(UiUtf8, CountsAndCutsCharactersNotBytes) {
  EXPECT_EQ(utf8::length("abc"), 3u);
  // In UTF-8 this is six bytes but five characters, as é takes two.
  EXPECT_EQ(utf8::length("héllo"), 5u);
  EXPECT_EQ(utf8::length("种族 完成"), 5u);
  EXPECT_EQ(utf8::prefix("种族完成", 2), "种族");
  EXPECT_EQ(utf8::prefix("ab", 5), "ab");
  std::string s = "去!种";
  // 种 takes three bytes, and all of them must go; removing one would leave a broken sequence.
  utf8::popBack(s);
  EXPECT_EQ(s, "去!");
  utf8::popBack(s);
  utf8::popBack(s);
  EXPECT_EQ(s, "");
  utf8::popBack(s);  // nothing left: nothing happens
  EXPECT_EQ(s, "");
}

namespace {

// Members are initialized in declaration order and the later initializers use `w` and `canvas`, so
// those two must stay first. `field` has no value until the constructor body sets it.
struct NameEntry {
  zktest::UiWorld w;
  Object* canvas = w.canvas();
  Object* fieldObject = w.element("NameField", canvas, {0, 0}, {400, 60});
  InputField* field;
  Object* elsewhere = w.element("Elsewhere", canvas, {0, 250}, {100, 100});
  std::vector<std::string> ended;

  explicit NameEntry(int limit) {
    fieldObject->addComponent<Image>();
    field = fieldObject->addComponent<InputField>();
    field->characterLimit = limit;
    // The listener holds `this`, so a NameEntry has to stay where it was built for as long as the
    // field can report.
    field->addEndEditListener([this](const std::string& t) { ended.push_back(t); });
    elsewhere->addComponent<Image>();
    elsewhere->addComponent<PedalButton>();
  }
  void tapField() {
    w.down({640, 360});
    w.up({640, 360});
  }
};

}  // namespace

TEST(UiInputField, TypingStopsAtTheCharacterLimit) {
  struct Case {
    int limit;
    std::vector<std::string> typed;
    std::string kept;
  } cases[] = {
      {5, {"héllo wörld"}, "héllo"},
      {3, {"种", "族", "完", "成"}, "种族完"},
      {0, {"Captain ", "Zel"}, "Captain Zel"},
      {4, {"ab", "cdef"}, "abcd"},
  };
  for (const Case& c : cases) {
    NameEntry n(c.limit);
    n.tapField();
    ASSERT_TRUE(n.field->focused());
    // Each string arrives as one input event, and the limit applies to the total: with limit 4,
    // "ab" then "cdef" keeps "abcd", so the second event is cut, not refused.
    for (const std::string& t : c.typed) n.w.ui.textInput(t);
    EXPECT_EQ(n.field->text, c.kept);
    // A limit of 0 means no limit, as the "Captain Zel" row shows; 1000 is merely a loose bound
    // for that row.
    EXPECT_LE(utf8::length(n.field->text), c.limit > 0 ? std::size_t(c.limit) : 1000u);
  }
}

TEST(UiInputField, BackspaceRemovesOneCharacterAndFocusEndsElsewhere) {
  NameEntry n(10);
  n.w.ui.textInput("船长");  // typed before the field has the keyboard: ignored
  EXPECT_EQ(n.field->text, "");
  n.tapField();
  n.w.ui.textInput("船长A");
  // The two calls remove A, one byte, and then 长, three bytes.
  n.w.ui.backspace();
  n.w.ui.backspace();
  EXPECT_EQ(n.field->text, "船");
  // Elsewhere sits 250 above the centre and pointer y grows downwards, so its middle is at 360 -
  // 250 = 110.
  n.w.down({640, 110});  // a press on another element takes the keyboard away
  EXPECT_FALSE(n.field->focused());
  EXPECT_EQ(n.w.ui.focusedField(), nullptr);
  // Losing the focus reports the final text exactly once; the edits before it reported nothing.
  EXPECT_EQ(n.ended, (std::vector<std::string>{"船"}));
  n.w.ui.textInput("x");
  EXPECT_EQ(n.field->text, "船");
}

TEST(UiInputField, ContentTextIsCutAndShownInItsLabel) {
  zktest::UiWorld w;
  auto err = w.loadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Name", "components": [{"type": "InputField", "text": "Skipper Jo", "characterLimit": 7,
                                       "textComponent": "Canvas/Name/Text", "placeholder": "Canvas/Name/Hint"}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]},
                    {"name": "Hint", "components": [{"type": "Text", "text": "Your name"}]}]}]}]})");
  ASSERT_FALSE(err) << err->describe();
  auto* field = w.scene().find("Canvas/Name")->getComponent<InputField>();
  EXPECT_EQ(field->text, "Skipper");
  // The label shows the text after the cut to seven characters, not the ten from the content.
  EXPECT_EQ(w.scene().find("Canvas/Name/Text")->getComponent<Text>()->text, "Skipper");
  EXPECT_FALSE(w.scene().find("Canvas/Name/Hint")->activeSelf());
  field->setText("");
  // The hint is hidden while there is text and comes back when the text is emptied, even from
  // code.
  EXPECT_TRUE(w.scene().find("Canvas/Name/Hint")->activeSelf());
}

TEST(UiSlider, ValueFollowsThePointerAlongTheTrack) {
  struct Case {
    bool whole;
    float x;
    float value;
  } cases[] = {{false, 540, 2.5f}, {true, 540, 3.0f}, {false, 200, 0.0f}, {false, 1200, 10.0f}, {false, 640, 5.0f}};
  for (const Case& c : cases) {
    zktest::UiWorld w;
    // The value is (x - 440) / 400 * 10: x 540 gives 2.5, or 3 with whole numbers, so a half
    // rounds up here. Positions off the track, 200 and 1200, stop at the ends, 0 and 10.
    Object* o = w.element("Volume", w.canvas(), {0, 0}, {400, 40});  // x 440..840
    o->addComponent<Image>();
    auto* s = o->addComponent<Slider>();
    s->maxValue = 10;
    s->wholeNumbers = c.whole;
    // Lies outside the slider's 0 to 10, so a listener that is not called shows up as a failure.
    float heard = -1;
    s->addListener([&](float v) { heard = v; });
    w.down({640, 360});
    w.move({c.x, 360});
    w.up({c.x, 360});
    EXPECT_FLOAT_EQ(s->value(), c.value) << "x " << c.x;
    EXPECT_FLOAT_EQ(heard, c.value);
  }
}

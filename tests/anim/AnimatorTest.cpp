// The integer-parameter animation state machine: states keyed on parameter values, poses
// of named parts, blends over game time, and its content errors.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "support/TestWorld.h"

namespace {

namespace math = engine::math;

/// A figure with two parts; "Pose" 0 rests, 1 raises the arm, 2 moves the leg (the arm
/// goes back to rest), "Mood" 7 tilts the head.
constexpr const char* kFigure = R"({"objects": [{"name": "Figure", "components": [
  {"type": "Animator", "blendTime": 0.2, "parameters": [{"name": "Pose", "value": 0}],
   "states": [
     {"name": "Rest", "parameter": "Pose", "value": 0, "parts": []},
     {"name": "Wave", "parameter": "Pose", "value": 1,
      "parts": [{"path": "Arm", "position": [0, 2, 0], "rotation": [0, 0, 90]}]},
     {"name": "Step", "parameter": "Pose", "value": 2, "parts": [{"path": "Legs/Leg", "position": [0, 0, 1]}]},
     {"name": "Nod", "parameter": "Mood", "value": 7, "parts": [{"path": "Head", "rotation": [30, 0, 0]}]}]}],
  "children": [{"name": "Arm", "position": [0, 1, 0]}, {"name": "Head", "position": [0, 3, 0]},
               {"name": "Legs", "children": [{"name": "Leg"}]}]}]})";

struct Figure {
  Figure() : w(false) {
    w.loadJson(kFigure);
    w.frames(1);
  }
  engine::Animator& anim() { return *w.scene().find("Figure")->getComponent<engine::Animator>(); }
  engine::Transform& part(const char* path) { return w.scene().find(std::string("Figure/") + path)->transform(); }
  zktest::TestWorld w;
};

// The first matching state is shown at once; a parameter change blends the named parts
// to the new pose over the blend time of game time, halfway at half of it.
TEST(Animator, BlendsToTheStateTheParameterSelects) {
  Figure f;
  EXPECT_EQ(f.anim().currentStateName(), "Rest");
  EXPECT_FLOAT_EQ(f.anim().blendProgress(), 1.0f);
  f.anim().setInteger(f.anim().parameterId("Pose"), 1);
  f.w.frames(6);  // 0.1 s at 60 frames per second
  EXPECT_EQ(f.anim().currentStateName(), "Wave");
  EXPECT_NEAR(f.anim().blendProgress(), 0.5f, 1e-3f);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 1.5f, 1e-3f);
  EXPECT_NEAR(math::angle(f.part("Arm").localRotation(), math::euler(0, 0, 45)), 0.0f, 0.1f);
  f.w.frames(6);
  EXPECT_FLOAT_EQ(f.anim().blendProgress(), 1.0f);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 2.0f, 1e-4f);
  EXPECT_NEAR(math::angle(f.part("Arm").localRotation(), math::euler(0, 0, 90)), 0.0f, 0.1f);
}

// A part the new state does not name goes back to where it rested; a blend that is
// interrupted carries on from wherever the parts are.
TEST(Animator, UnnamedPartsReturnToRestAndBlendsChainSmoothly) {
  Figure f;
  f.anim().setInteger("Pose", 1);
  f.w.frames(12);
  f.anim().setInteger("Pose", 2);
  f.w.frames(6);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 1.5f, 1e-3f);  // half way back to rest (1)
  EXPECT_NEAR(f.part("Legs/Leg").localPosition().z, 0.5f, 1e-3f);
  f.anim().setInteger("Pose", 0);  // mid-blend: starts from the half-way pose
  f.w.frames(1);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 1.5f - 0.5f / 12, 1e-3f);
  f.w.frames(12);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(f.part("Legs/Leg").localPosition().z, 0.0f, 1e-4f);
}

// Values no state is keyed on keep the current state; parameters named only by states
// exist from the start at 0; unknown parameters read 0 and are ignored.
TEST(Animator, UnmatchedValuesKeepTheStateAndParametersComeFromStates) {
  Figure f;
  f.anim().setInteger("Pose", 1);
  f.w.frames(12);
  f.anim().setInteger("Pose", 9);
  f.w.frames(12);
  EXPECT_EQ(f.anim().currentStateName(), "Wave");
  EXPECT_GE(f.anim().parameterId("Mood"), 0);
  EXPECT_EQ(f.anim().getInteger("Mood"), 0);
  f.anim().setInteger("Mood", 7);  // "Pose" 9 matches nothing; "Mood" 7 does
  f.w.frames(12);
  EXPECT_EQ(f.anim().currentStateName(), "Nod");
  EXPECT_NEAR(math::angle(f.part("Head").localRotation(), math::euler(30, 0, 0)), 0.0f, 0.1f);
  EXPECT_EQ(f.anim().parameterId("Nothing"), -1);
  f.anim().setInteger("Nothing", 3);
  EXPECT_EQ(f.anim().getInteger("Nothing"), 0);
}

// While game time stands still a blend waits.
TEST(Animator, ABlendWaitsWhileGameTimeStandsStill) {
  Figure f;
  f.anim().setInteger("Pose", 1);
  f.w.engine().time().timeScale = 0;
  f.w.frames(30);
  EXPECT_FLOAT_EQ(f.anim().blendProgress(), 0.0f);
  EXPECT_NEAR(f.part("Arm").localPosition().y, 1.0f, 1e-4f);
}

struct BadCase {
  const char* name;
  const char* states;
  const char* pointer;
};

class AnimatorContent : public ::testing::TestWithParam<BadCase> {};

// A state without the parameter and value it is keyed on, or a part without its path,
// is a content error naming the place.
TEST_P(AnimatorContent, NamesTheStateThatIsWrong) {
  const BadCase& c = GetParam();
  zktest::TestWorld w(false);
  std::string doc = std::string(R"({"objects": [{"name": "Figure", "components": [{"type": "Animator", "states": )") +
                    c.states + "}]}]}";
  std::vector<engine::Object*> created;
  auto err = engine::SceneLoader::buildScene(w.scene(), nlohmann::json::parse(doc), "figure.json", created);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->file, "figure.json");
  EXPECT_EQ(err->pointer, c.pointer);
}

INSTANTIATE_TEST_SUITE_P(
    States, AnimatorContent,
    ::testing::Values(BadCase{"NoValue", R"([{"name": "A", "parameter": "P"}])", "/objects/0/components/0/states/0"},
                      BadCase{"NoPath", R"([{"parameter": "P", "value": 1, "parts": [{"position": [0, 0, 0]}]}])",
                              "/objects/0/components/0/states/0/parts/0"},
                      BadCase{"NotAnObject", R"([3])", "/objects/0/components/0/states/0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

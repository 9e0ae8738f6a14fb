// Every shipped scene and template loads without a content error.
#include "support/TestWorld.h"

#include <filesystem>

namespace fs = std::filesystem;

// Scenes are loaded one after another into the same engine by build list index, so each load after
// the first also replaces the scene before it.
TEST(EveryContent, EverySceneOfTheBuildListLoads) {
  zktest::TestWorld w;
  const auto& scenes = w.engine().buildList();
  // With an empty list the loop below would pass without loading anything.
  ASSERT_FALSE(scenes.empty()) << "content/build.json lists no scene";
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    auto err = w.engine().loadSceneNow(static_cast<int>(i));
    // The message operands are evaluated only when the expectation fails, so err is dereferenced
    // only when it holds an error.
    EXPECT_FALSE(err.has_value()) << scenes[i] << ": " << err->describe();
    w.frames(2);  // the first frames run start() of everything
    EXPECT_FALSE(w.engine().lastLoadError().has_value()) << scenes[i];
  }
}

TEST(EveryContent, EveryTemplateInstantiates) {
  zktest::TestWorld w;
  fs::path root = fs::path(ZELKAR_CONTENT) / "templates";
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // The asset name is the path below the root without its extension and with forward slashes, so
    // templates/Race/Crate.json is asked for as "Race/Crate".
    std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
    engine::LoadError err;
    auto t = w.engine().assets().templ(path, &err);
    ASSERT_TRUE(t) << err.describe();
    engine::Object* o = w.scene().instantiate(*t, {0, 0, 0}, engine::math::identity(), nullptr, &err);
    EXPECT_TRUE(o) << path << ": " << err.describe();
    ++count;
  }
  EXPECT_GT(count, 0);
  w.frames(2);
}

/*
 * Starts the game from a command line and picks one of three ways to run it: a script, a window,
 * or a spectator race in the terminal. The options are settled first, then the services are made
 * from them, then come the window, the autopilot and the first scene; an unusable option, window
 * or scene ends the run with a message and status 2. A script takes precedence over plain window
 * play, and reaches the window, the autopilot and the frame timing through hooks.
 */
#include "app/App.h"

#include "ai/Autopilot.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/ScenarioRunner.h"
#include "app/SpectatorRace.h"
#include "app/Services.h"
#include "app/WindowLoop.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace zelkar {
namespace {

// Takes the first variable that names a real locale, in the usual POSIX order of precedence. With
// LC_ALL=C and LANG=de_DE.UTF-8 the result is de_DE.UTF-8; with none set it is en.
std::string systemLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v && std::string(v) != "C" && std::string(v) != "POSIX") return v;
  return "en";
}

int firstSceneIndex(engine::Engine& e, const std::string& scene) {
  try {
    std::size_t used = 0;
    int i = std::stoi(scene, &used);
    // The whole text must be the number: "12" is index 12, while "2nd" stops after one character
    // and is looked up by name.
    if (used == scene.size()) return i;
  } catch (...) {
  }
  return e.buildIndexOf(scene);
}

int runScript(Services& s, const Options& o, RunnerHooks hooks) {
  ScenarioRunner runner(s, o.fps, std::cout, std::cerr, std::move(hooks));
  if (o.script == "-") return runner.run(std::cin, "stdin");
  std::ifstream in(o.script);
  if (!in) {
    std::cerr << "zelkar: cannot read script " << o.script << "\n";
    return 2;
  }
  return runner.run(in, o.script);
}

/// Headless without a script: a spectator race with live standings in the terminal.
int runHeadless(Services& s, const Options& o, FrameStats&) { return runSpectatorRace(s, o.fps, std::cout); }

}  // namespace

int runApp(int argc, char** argv) {
  Options o;
  if (auto status = parseCommandLine(argc, argv, o)) return *status;
  spdlog::set_level(std::getenv("ZELKAR_DEBUG") ? spdlog::level::debug : spdlog::level::warn);

  ServiceOptions so;
  so.contentRoot = defaultContentRoot();
  so.saveDir = o.saveDir.empty() ? defaultSaveDir() : std::filesystem::path(o.saveDir);
  // The spectator race is watched, not played: it keeps the player's save untouched.
  if (o.headless && o.script.empty() && o.saveDir.empty()) so.saveDir.clear();
  so.headless = o.headless;
  so.seed = o.seed ? *o.seed
                   : (o.headless ? 1ull
                                 : static_cast<unsigned long long>(
                                       std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ec;
  if (!so.saveDir.empty()) std::filesystem::create_directories(so.saveDir, ec);
  std::unique_ptr<Services> s = makeServices(so);

  s->device.setSystemLanguage(engine::Device::languageCodeOf(o.language.empty() ? systemLocale() : o.language));
  if (!o.platform.empty()) {
    engine::Platform p;
    engine::Device::parsePlatform(o.platform, p);
    s->device.setPlatform(p);
  }

  if (!o.screenshot.empty() && o.headless) {
    std::cerr << "zelkar: --screenshot needs a window (under Xvfb or SDL_VIDEODRIVER=offscreen), not --headless\n";
    return 2;
  }
  // Declared after the services it is opened with, so it is destroyed before them.
  std::unique_ptr<Window> window;
  if (!o.headless) {
    std::string error;
    window = Window::open(*s, error);
    if (!window) {
      std::cerr << "zelkar: " << error << ". To play, run on a desktop (or under xvfb-run);"
                << " to run without a window, use --headless.\n";
      return 2;
    }
  }

  if (o.autopilot) setAutopilot(*s->engine, true);  // also for races loaded later

  int first = firstSceneIndex(*s->engine, o.scene);
  // A negative or too large index stops here, before loadSceneNow gets it; "-1" parses as a number
  // above, so it reaches this check.
  if (first < 0 || first >= static_cast<int>(s->engine->buildList().size())) {
    std::cerr << "zelkar: no scene '" << o.scene << "' in content/build.json\n";
    return 2;
  }
  if (auto err = s->engine->loadSceneNow(first)) {
    std::cerr << "zelkar: bad content: " << err->describe() << "\n";
    return 2;
  }

  FrameStats stats;
  RunnerHooks hooks;
  hooks.frameBegin = [&] { stats.begin(); };
  hooks.frameEnd = [&] {
    if (window) window->present();  // a scripted windowed run shows every frame
    stats.end();
  };
  hooks.autopilot = [&s](bool on) { return setAutopilot(*s->engine, on); };
  hooks.dumpSections.push_back({"ads", [&s] { return s->ads->sdk().dumpJson(); }});
  // Set only with a window, so an empty hook tells the runner that no screenshot can be taken.
  if (window)
    hooks.screenshot = [&](const std::string& file, std::string& error) { return window->screenshot(file, error); };
  int status = 0;
  if (!o.script.empty()) status = runScript(*s, o, std::move(hooks));
  else if (window) status = window->play(o);
  else status = runHeadless(*s, o, stats);
  if (o.bench) stats.print(std::cout, *s->engine);
  return status;
}

}  // namespace zelkar

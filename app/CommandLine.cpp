/*
 * Binds the command-line options to the fields of Options, so parsing fills them directly and an
 * absent option leaves its default. What the bound values cannot tell, whether --seed and --at
 * were given at all, is worked out after a successful parse.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace zelkar {

std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App app{"Zelkar Boat Racing"};
  app.add_flag("--headless", o.headless, "no window, no audio device, fixed frame time");
  app.add_option("--scene", o.scene, "first scene, by name or build index (default 0)");
  app.add_option("--script", o.script, "run scenario commands from FILE ('-' = stdin), then exit");
  // The range keeps a frame step of 1.0 / fps from dividing by zero.
  app.add_option("--fps", o.fps, "frames per second of game time when headless (default 60)")
      ->check(CLI::Range(1, 1000));
  unsigned long long seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "random seed (headless default 1; windowed: clock)");
  app.add_option("--save-dir", o.saveDir, "folder of the saved game state");
  app.add_option("--language", o.language, "system language override: en, zh, zh-CN, zh-TW, ...");
  app.add_option("--platform", o.platform, "desktop | android | iphone, as reported to the game")
      ->check(CLI::IsMember({"desktop", "android", "iphone"}));
  app.add_flag("--autopilot", o.autopilot, "the player's boat is driven by the opponent driver");
  app.add_option("--screenshot", o.screenshot, "save a PNG of the window at game time --at T");
  auto* atOpt = app.add_option("--at", o.screenshotAt, "game time of --screenshot, seconds")->check(CLI::NonNegativeNumber);
  app.add_flag("--bench", o.bench, "print frame-cost figures at exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // In CLI11 the help request is itself a ParseError, so it has to be caught first or --help
    // would end with status 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "zelkar: " << e.what() << "\n" << "Run zelkar --help for the options.\n";
    return 2;
  }
  // The count tells --seed 0 from no --seed, which leaves the optional empty for runApp to choose.
  if (seedOpt->count() > 0) o.seed = seed;
  o.screenshotAtSet = atOpt->count() > 0;
  if (o.screenshotAtSet && o.screenshot.empty()) {
    std::cerr << "zelkar: --at needs --screenshot FILE\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace zelkar

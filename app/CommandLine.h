#pragma once
// The command line of `zelkar`.
#include <optional>
#include <string>

namespace zelkar {

struct Options {
  bool headless = false;
  std::string scene = "0";          // name or build index
  std::string script;               // "" none, "-" stdin
  int fps = 60;
  std::optional<unsigned long long> seed;
  std::string saveDir;
  std::string language;
  std::string platform;
  bool autopilot = false;
  std::string screenshot;
  double screenshotAt = 0;
  bool screenshotAtSet = false;
  bool bench = false;
};

/// Parses argv; on bad arguments prints the reason and returns the exit status (2), or
/// 0 for --help.
std::optional<int> parseCommandLine(int argc, char** argv, Options& out);

}  // namespace zelkar

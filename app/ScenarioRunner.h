#pragma once
// Scenario scripts: one command a line, run between frames of the headless game.
//
//   wait SECONDS | frames N          click PATH | press PATH | release PATH
//   type PATH "TEXT"                 key back | pointer down|move|up X Y
//   click-for TYPE.OPERATION         call TYPE OPERATION [ARG]
//   load SCENE                       set int|float|str KEY VALUE | flush
//   autopilot on|off                 screenshot FILE
//   expect int|float|str KEY VALUE | expect active PATH true|false
//   expect text PATH "TEXT" | expect field TYPE FIELD VALUE | expect scene NAME|INDEX
//   print int|float|str KEY | print text PATH | print field TYPE FIELD | dump
#include "app/Services.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zelkar {

/// Splits a script line into words: blanks separate, "double quotes" group (with \" and
/// \\ inside), '#' outside quotes starts a comment. False on an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& words, std::string& error);

struct RunnerHooks {
  /// Switches the autopilot; empty while no driver can take the player's boat.
  std::function<bool(bool on)> autopilot;
  /// Saves a PNG of the current frame; empty while nothing can render.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  /// Called around every frame the script runs (for --bench).
  std::function<void()> frameBegin, frameEnd;
  /// Extra sections of `dump` (name -> JSON text).
  std::vector<std::pair<std::string, std::function<std::string()>>> dumpSections;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Services& services, int fps, std::ostream& out, std::ostream& err, RunnerHooks hooks = {});

  /// Runs a whole script. Returns 0 when every expectation held, 1 when one failed,
  /// 2 for a bad script or bad content. Prints "N passed, N failed" at the end.
  int run(std::istream& script, const std::string& name);

  /// Runs one line (exposed for tests). Returns false when the script must stop (code 2).
  bool runLine(const std::string& line, int lineNumber);

  int passed() const { return passed_; }
  int failed() const { return failed_; }

 private:
  bool command(const std::vector<std::string>& w);
  void frames(long long n);
  void pass() { ++passed_; }
  void fail(const std::string& what);
  bool bad(const std::string& what);
  bool needArgs(const std::vector<std::string>& w, std::size_t min, std::size_t max, const char* usage);

  bool doWait(const std::vector<std::string>& w);
  bool doButton(const std::vector<std::string>& w);
  bool doType(const std::vector<std::string>& w);
  bool doKey(const std::vector<std::string>& w);
  bool doPointer(const std::vector<std::string>& w);
  bool doClickFor(const std::vector<std::string>& w);
  bool doCall(const std::vector<std::string>& w);
  bool doLoad(const std::vector<std::string>& w);
  bool doSet(const std::vector<std::string>& w);
  bool doExpect(const std::vector<std::string>& w);
  bool doPrint(const std::vector<std::string>& w);
  bool doDump();
  bool doAutopilot(const std::vector<std::string>& w);
  bool doScreenshot(const std::vector<std::string>& w);

  engine::Engine& engine() { return *services_.engine; }
  engine::Component* firstOfType(const std::string& type, std::string& problem);
  bool prefValue(const std::string& kind, const std::string& key, std::string& shown);
  bool checkLoadError();

  Services& services_;
  int fps_;
  std::ostream& out_;
  std::ostream& err_;
  RunnerHooks hooks_;
  int line_ = 0;
  std::string script_;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace zelkar

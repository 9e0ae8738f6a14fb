#pragma once
// The simulated remote configuration service: defaults set by the game, a fetch that
// reads content/config/remote.json after a short delay of real time, and activation of
// the fetched values. It can be told to be unavailable or to fail its fetches. The
// fetch's completion is delivered from pump(), on the main thread.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Engine;

enum class FetchStatus { Success, Failure, Throttled, Cancelled };

const char* fetchStatusName(FetchStatus s);

class RemoteConfig {
 public:
  RemoteConfig(Engine& engine, double fetchDelaySeconds);

  /// Whether the service can be used on this device (the game checks before using it).
  bool available() const { return available_; }
  void setAvailable(bool on) { available_ = on; }

  /// Values used until fetched values are activated.
  void setDefaults(std::map<std::string, nlohmann::json> defaults);
  /// Starts a fetch; `done` runs from the pump once it ends. A fetch asked for while
  /// one is running replaces its completion handler (the first one is cancelled).
  void fetch(std::function<void(FetchStatus)> done);
  bool fetchPending() const { return pending_.has_value(); }
  /// Makes the last fetched values the active ones; false when nothing new was fetched.
  bool activate();

  /// The active value, else the default, else false / 0 / "". Booleans also read the
  /// strings "true" and "false", as the real service stores everything as text.
  bool getBool(const std::string& key) const;
  double getNumber(const std::string& key) const;
  std::string getString(const std::string& key) const;

  /// Makes every later fetch end with `status` (Success: fetch normally again).
  void failFetches(FetchStatus status) { forcedStatus_ = status; }
  double fetchDelaySeconds = 1;
  int fetches() const { return fetches_; }

  void pump();

 private:
  struct Pending {
    double due;
    std::function<void(FetchStatus)> done;
  };
  const nlohmann::json* lookup(const std::string& key) const;

  Engine& engine_;
  bool available_ = true;
  FetchStatus forcedStatus_ = FetchStatus::Success;
  std::map<std::string, nlohmann::json> defaults_;
  std::map<std::string, nlohmann::json> active_;
  std::optional<std::map<std::string, nlohmann::json>> fetched_;
  std::optional<Pending> pending_;
  int fetches_ = 0;
};

}  // namespace engine

#pragma once
// The vocabulary of the simulated ad SDK: ad sizes and screen positions, ad requests,
// rewards and the events an ad raises. Events are always delivered from the SDK's pump
// on the main thread, never from inside the call that caused them.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Width x height in the SDK's device-independent units.
struct AdSize {
  int width = 320;
  int height = 50;
  bool operator==(const AdSize&) const = default;
};

/// Anchored screen positions of a banner.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// What the game asks for with each load: test devices, keywords and network extras.
struct AdRequest {
  /// The marker that stands for every emulator (like the real networks' constant).
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;

  AdRequest& addTestDevice(std::string id) {
    testDevices.push_back(std::move(id));
    return *this;
  }
  AdRequest& addKeyword(std::string k) {
    keywords.push_back(std::move(k));
    return *this;
  }
  AdRequest& addExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
};

/// The payout a rewarded video reports when it has been watched to its end.
struct Reward {
  std::string type;
  double amount = 0;
};

/// The argument of a failed load.
struct AdFailedToLoad {
  std::string message;
};

/// A list of handlers for one ad event. A handler added under a key replaces the one
/// that key held before, so a screen that comes back can re-attach its handler without
/// stacking a second copy on an object that outlives it.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  /// Adds a handler (never replaced, never removed).
  void add(Handler h) { handlers_.push_back({std::string(), std::move(h)}); }
  /// Adds a handler under `key`, replacing the handler that key held.
  void add(const std::string& key, Handler h) {
    for (auto& e : handlers_)
      if (!e.key.empty() && e.key == key) {
        e.fn = std::move(h);
        return;
      }
    handlers_.push_back({key, std::move(h)});
  }
  void remove(const std::string& key) {
    std::erase_if(handlers_, [&](const Entry& e) { return !e.key.empty() && e.key == key; });
  }
  std::size_t size() const { return handlers_.size(); }

  /// Calls every handler (the SDK's pump does this). Handlers may add or remove handlers.
  void fire(const Args&... args) const {
    std::vector<Entry> copy = handlers_;
    for (const Entry& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    std::string key;
    Handler fn;
  };
  std::vector<Entry> handlers_;
};

}  // namespace engine

/*
 * Serves configuration values from two layers, activated values over defaults, and simulates
 * fetching new ones. fetch only records a due time and a handler; pump, called repeatedly, ends
 * the fetch when real time reaches it and stores the result in fetched_. Those values stay
 * invisible to the getters until activate moves them into active_.
 */
#include "engine/adsdk/RemoteConfig.h"

#include "engine/core/Engine.h"

#include <spdlog/spdlog.h>

namespace engine {
namespace {
constexpr const char* kFile = "config/remote.json";
}

const char* fetchStatusName(FetchStatus s) {
  switch (s) {
    case FetchStatus::Success:
      return "success";
    case FetchStatus::Failure:
      return "failure";
    case FetchStatus::Throttled:
      return "throttled";
    case FetchStatus::Cancelled:
      return "cancelled";
  }
  return "unknown";
}

RemoteConfig::RemoteConfig(Engine& engine, double fetchDelay) : fetchDelaySeconds(fetchDelay), engine_(engine) {}

void RemoteConfig::setDefaults(std::map<std::string, nlohmann::json> defaults) { defaults_ = std::move(defaults); }

void RemoteConfig::fetch(std::function<void(FetchStatus)> done) {
  ++fetches_;
  if (pending_ && pending_->done) {
    // The earlier request is cancelled; its handler hears so from the pump like any other.
    auto cancelled = std::move(pending_->done);
    // Handlers nest: after fetches A, B and C, this function gives A and B Cancelled and C the
    // real status. The due time stays that of the first request.
    pending_->done = [cancelled, next = std::move(done)](FetchStatus s) {
      cancelled(FetchStatus::Cancelled);
      if (next) next(s);
    };
    return;
  }
  // Also reached when the pending fetch has no handler; it is then replaced and its delay starts
  // again.
  pending_ = Pending{engine_.time().realtimeSinceStartup + fetchDelaySeconds, std::move(done)};
}

bool RemoteConfig::activate() {
  if (!fetched_) return false;
  // Replaces the active set as a whole, so a key missing from the new values falls back to its
  // default.
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

const nlohmann::json* RemoteConfig::lookup(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return &it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
  return nullptr;
}

bool RemoteConfig::getBool(const std::string& key) const {
  const nlohmann::json* v = lookup(key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  // Only the exact text "true" counts; "True" or "1" reads as false.
  if (v->is_string()) return v->get<std::string>() == "true";
  if (v->is_number()) return v->get<double>() != 0;
  return false;
}

double RemoteConfig::getNumber(const std::string& key) const {
  const nlohmann::json* v = lookup(key);
  if (v && v->is_number()) return v->get<double>();
  return 0;
}

std::string RemoteConfig::getString(const std::string& key) const {
  const nlohmann::json* v = lookup(key);
  if (!v) return "";
  if (v->is_string()) return v->get<std::string>();
  // Other types come back as JSON text, so the number 5 gives "5".
  return v->dump();
}

void RemoteConfig::pump() {
  if (!pending_ || pending_->due > engine_.time().realtimeSinceStartup + 1e-6) return;
  Pending p = std::move(*pending_);
  // Cleared before the handler runs, so a handler may call fetch and its new request survives.
  pending_.reset();
  FetchStatus status = forcedStatus_;
  // A forced status skips the file and leaves earlier fetched values waiting for activate.
  if (status == FetchStatus::Success) {
    LoadError err;
    auto doc = engine_.assets().readJson(kFile, &err);
    if (doc && doc->is_object()) {
      std::map<std::string, nlohmann::json> values;
      for (auto& [k, v] : doc->items()) values[k] = v;
      fetched_ = std::move(values);
    } else {
      spdlog::debug("remote config: {}", doc ? std::string(kFile) + " is not a JSON object" : err.describe());
      status = FetchStatus::Failure;
    }
  }
  if (p.done) p.done(status);
}

}  // namespace engine

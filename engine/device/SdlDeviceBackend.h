#pragma once
// The device calls on a desktop: vibration rumbles a connected game controller, links
// open in the desktop's browser (the opener is started directly, never through a
// shell), quitting closes the window.
#include "engine/device/Device.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlDeviceBackend : public DeviceBackend {
 public:
  /// `opener` is the program given each address as its one argument.
  explicit SdlDeviceBackend(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  ~SdlDeviceBackend() override;

  void vibrate() override;
  void openUrl(const std::string& url) override;
  void quit() override;

  /// Rumbles actually started on a controller.
  int rumbles() const { return rumbles_; }
  /// Collects finished openers; with `wait`, waits for every one still running.
  void reapOpeners(bool wait);

 private:
  std::string opener_;
  std::vector<pid_t> openers_;
  int rumbles_ = 0;
};

std::unique_ptr<DeviceBackend> createSdlDeviceBackend();

}  // namespace engine

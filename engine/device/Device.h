#pragma once
// Device services: vibration, opening links, the system language and platform, quitting
// and the busy indicator. Every call is recorded, so headless runs see what a player would.
#include <string>
#include <vector>

namespace engine {

/// Real effects of the device calls (rumble, spawning a browser); absent headless.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void vibrate() = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
};

enum class Platform { Desktop, Android, IPhone };

class Device {
 public:
  DeviceBackend* backend = nullptr;

  void vibrate();
  /// Opens an http or https address; anything else is refused (and logged).
  bool openUrl(const std::string& url);
  void quit();

  /// System language code as the game knows them: 6 Chinese, 40 Chinese (simplified),
  /// 41 Chinese (traditional), 10 English, ... (see languageCodeOf).
  int systemLanguage() const { return language_; }
  void setSystemLanguage(int code) { language_ = code; }
  /// Maps a locale or --language value ("zh", "zh-CN", "zh_TW.UTF-8", "en") to a code.
  static int languageCodeOf(const std::string& locale);
  /// The user's locale from the environment (LC_ALL, LC_MESSAGES, LANG; "en" when unset).
  static std::string localeFromEnvironment();
  /// The language name of a code ("Chinese", "English", ...; "Unknown" otherwise).
  static const char* languageName(int code);

  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  static bool parsePlatform(const std::string& s, Platform& out);
  static const char* platformName(Platform p);

  enum class IndicatorStyle { Normal, LargeInverted };
  void startBusyIndicator() { busy_ = true; }
  void stopBusyIndicator() { busy_ = false; }
  void setBusyIndicatorStyle(IndicatorStyle s) { busyStyle_ = s; }
  bool busyIndicatorShown() const { return busy_; }
  IndicatorStyle busyIndicatorStyle() const { return busyStyle_; }

  int vibrations() const { return vibrations_; }
  const std::vector<std::string>& urlsOpened() const { return urls_; }
  /// Addresses refused by openUrl (not http or https).
  const std::vector<std::string>& urlsRefused() const { return refused_; }
  bool quitRequested() const { return quit_; }
  /// True for an address openUrl accepts: http:// or https:// followed by something,
  /// with no blanks or control characters.
  static bool isWebAddress(const std::string& url);

 private:
  int language_ = 10;
  Platform platform_ = Platform::Desktop;
  bool busy_ = false;
  IndicatorStyle busyStyle_ = IndicatorStyle::Normal;
  int vibrations_ = 0;
  std::vector<std::string> urls_;
  std::vector<std::string> refused_;
  bool quit_ = false;
};

}  // namespace engine

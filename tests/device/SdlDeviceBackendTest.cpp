// The desktop device calls: links reach the opener as one untouched argument.
#include "engine/device/SdlDeviceBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

struct FakeOpener {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelkar-opener-test";
  std::filesystem::path script = dir / "fake-open";
  std::filesystem::path seen = dir / "seen.txt";
  FakeOpener() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << seen.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::string calls() const {
    std::ifstream in(seen);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST(SdlDeviceBackend, AnAddressReachesTheOpenerAsOneArgumentNoShellReadsIt) {
  FakeOpener fake;
  SdlDeviceBackend backend(fake.script.string());
  Device device;
  device.backend = &backend;
  // Everything a shell would act on: separators, substitutions, quotes, globs.
  std::string sneaky = "https://example.com/?q=a;b&c=$(touch${IFS}" + (fake.dir / "pwned").string() + ")|`id`*'\"";
  ASSERT_TRUE(device.openUrl(sneaky));
  backend.reapOpeners(true);  // one after the other, so the record keeps their order
  ASSERT_TRUE(device.openUrl("http://example.com/privacy"));
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  backend.reapOpeners(true);
  EXPECT_EQ(fake.calls(), "1|" + sneaky + "|1|http://example.com/privacy|");
  EXPECT_FALSE(std::filesystem::exists(fake.dir / "pwned"));
}

TEST(SdlDeviceBackend, AMissingOpenerOrControllerOnlyLogs) {
  SdlDeviceBackend backend("zelkar-no-such-opener");
  backend.openUrl("https://example.com");
  backend.reapOpeners(true);
  backend.vibrate();  // no game controller here
  EXPECT_EQ(backend.rumbles(), 0);
}

// The desktop program's loopback options: what they set, and the values they refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DesktopOptions.h"
#include "core/AppCore.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

TEST(DesktopOptions, PortsAndLoopbackServices) {
  TAppCoreSettings settings;
  ApplyDesktopOptions({"--port", "15577", "--storage-port", "15583", "--loopback-services",
                       "--dex-port", "20001", "--swap-port", "20002", "-platform", "xcb"},
                      settings);
  EXPECT_EQ(settings.NetCore.Port, 15577);
  EXPECT_EQ(settings.Storage.WhitePort, 15583);
  EXPECT_EQ(settings.ExplorerURL, "http://127.0.0.1");
  EXPECT_TRUE(settings.News.BaseURL.empty());
  // Only the local network has a DEX server, on loopback.
  ASSERT_EQ(settings.DEX.size(), 1u);
  EXPECT_EQ(settings.DEX.at("localnet").Host, "127.0.0.1");
  EXPECT_EQ(settings.DEX.at("localnet").Port, 20001);
  for (const auto& [network, hosts] : settings.NetCore.SeedHosts)
    for (const std::string& host : hosts) EXPECT_EQ(host, "127.0.0.1") << network;
  // The local network's swap service, over plain HTTP on loopback only.
  EXPECT_EQ(settings.JOVSwap.LocalHost, "127.0.0.1:20002");
  EXPECT_EQ(settings.JOVSwap.Scheme, "http");
  EXPECT_TRUE(settings.JOVSwap.Http.AllowHttp);
  // The scheme serves every network: the others' hosts must be loopback too.
  EXPECT_EQ(settings.JOVSwap.MainHost, "127.0.0.1");
  EXPECT_EQ(settings.JOVSwap.TestHost, "127.0.0.1");
}

TEST(DesktopOptions, NoOptionsKeepTheProgramsHosts) {
  TAppCoreSettings settings;
  const TAppCoreSettings defaults;
  ApplyDesktopOptions({"move"}, settings);
  EXPECT_EQ(settings.NetCore.Port, defaults.NetCore.Port);
  EXPECT_EQ(settings.ExplorerURL, defaults.ExplorerURL);
  EXPECT_EQ(settings.DEX.size(), defaults.DEX.size());
  EXPECT_EQ(settings.JOVSwap.LocalHost, "");
  EXPECT_EQ(settings.JOVSwap.Scheme, "https");
  EXPECT_EQ(settings.StartArgument, "move");
}

// Only a copy started as an installed one would be is offered the install screen: never one in a
// build tree, nor one told not to by its option or its environment.
TEST(DesktopOptions, InstallCheck) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir.Path() / "clone" / "build" / "ci" / "programs");
  std::ofstream(dir.Path() / "clone" / "build" / "ci" / "CMakeCache.txt") << "cache";
  fs::create_directories(dir.Path() / "Downloads");
  const std::string downloaded = (dir.Path() / "Downloads" / "norvex").string();
  const std::string built =
      (dir.Path() / "clone" / "build" / "ci" / "programs" / "norvex").string();
  ::unsetenv("NORVEX_NO_INSTALL_CHECK");
  EXPECT_TRUE(WantsInstallCheck(downloaded));
  EXPECT_FALSE(WantsInstallCheck(built));
  ::setenv("NORVEX_NO_INSTALL_CHECK", "1", 1);
  EXPECT_FALSE(WantsInstallCheck(downloaded));
  ::unsetenv("NORVEX_NO_INSTALL_CHECK");

  TAppCoreSettings settings;
  settings.InstallCheck = true;
  ApplyDesktopOptions({"--port", "15577"}, settings);
  EXPECT_TRUE(settings.InstallCheck);
  EXPECT_EQ(settings.StartArgument, "--port");
  ApplyDesktopOptions({"--no-install-check"}, settings);
  EXPECT_FALSE(settings.InstallCheck);
}

TEST(DesktopOptions, RefusedValues) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--port"}, "--port needs a value"},
      {{"--port", "0"}, "bad --port: \"0\""},
      {{"--port", "65536"}, "bad --port: \"65536\""},
      {{"--port", "15577x"}, "bad --port: \"15577x\""},
      {{"--storage-port", ""}, "bad --storage-port: \"\""},
      {{"--port", " 15577"}, "bad --port: \" 15577\""},
      {{"--port", "+15577"}, "bad --port: \"+15577\""},
      {{"--dex-port", "-1", "--loopback-services"}, "bad --dex-port: \"-1\""},
      // A DEX server is only ever taken from the command line on loopback.
      {{"--dex-port", "20001"}, "--dex-port needs --loopback-services"},
      {{"--swap-port", "20002"}, "--swap-port needs --loopback-services"},
      {{"--swap-port", "x", "--loopback-services"}, "bad --swap-port: \"x\""},
  };
  for (const TCase& c : cases) {
    TAppCoreSettings settings;
    EXPECT_RAISES(ApplyDesktopOptions(c.Args, settings), ERequireException, c.Message);
  }
}

}  // namespace
}  // namespace norvex

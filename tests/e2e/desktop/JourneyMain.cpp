// A user's journey through the real desktop program in a real window, against node A of a local
// network and a loopback DEX stand-in. Each step leaves a full-screen picture in the artifacts
// folder; a failed step also leaves the visible widgets and the node's log there, and every
// process the journey started is stopped.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Desktop.h"
#include "Driver.h"
#include "Journey.h"
#include "NodeProcess.h"
#include "core/AppCore.h"
#include "core/LoopbackServices.h"
#include "support/LoopbackPort.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace norvex;

std::string ArtifactsDir() {
  if (const char* dir = std::getenv("NORVEX_ARTIFACTS"); dir != nullptr && *dir != '\0') return dir;
  return NORVEX_DEFAULT_ARTIFACTS;
}

void WriteText(const fs::path& Path, const std::string& Text) {
  fs::create_directories(Path.parent_path());
  std::ofstream(Path) << Text;
}

}  // namespace

int main(int argc, char** argv) {
  test::TempDir dir;
  const std::string artifacts = ArtifactsDir();
  test::TJourneyContext context;
  context.NodePort = test::FreeLoopbackPort();
  context.Node = std::make_unique<test::TNodeProcess>(
      NORVEX_NODE_BINARY, (dir.Path() / "node-a").string(),
      std::vector<std::string>{"--port", std::to_string(context.NodePort), "--storage-port",
                               std::to_string(test::FreeLoopbackPort()), "--loopback-services"});
  const uint16_t cloudPort = test::FreeLoopbackPort();
  WriteText(context.Node->NetworkPath("localnet") + "/config",
            R"({"servers":["127.0.0.1"],"net":{"ip4":"127.0.0.1","server-enabled":true},)"
            R"("cloud":{"host":"127.0.0.1","port":)" +
                std::to_string(cloudPort) + "}}");

  // The program's own data root: never the user's wallet.
  const fs::path home = dir.Path() / "desktop";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  const fs::path networks = home / "data" / "norvex-wallet" / "networks";
  WriteText(networks / "localnet" / "config",
            R"({"servers":["127.0.0.1"],"net":{"ip4":"127.0.0.3","server-enabled":false},)"
            R"("cloud":{"host":"127.0.0.1","port":)" +
                std::to_string(cloudPort) + "}}");
  WriteText(networks / "use", "localnet");

  int result = 1;
  test::TDesktopDriver driver(artifacts);
  TDesktopHooks hooks;
  hooks.Settings = [&](TAppCoreSettings& Settings) {
    Settings.NetCore.Port = context.NodePort;
    Settings.Storage.WhitePort = test::FreeLoopbackPort();
    UseLoopbackServices(Settings);
    context.ConfigureDEX(Settings.DEX);
  };
  hooks.WindowShown = [&] {
    result = test::RunJourney(driver, context) ? 0 : 1;
    QApplication::exit(0);
  };
  // The node is up and bootstrapped before the program starts, as a user's network would be.
  if (!test::BootstrapNode(context)) {
    std::fprintf(stderr, "node A did not come up:\n%s\n", context.Node->Stderr().c_str());
    WriteText(fs::path(artifacts) / "node-a.log", context.Node->Stderr());
    return 1;
  }
  RunDesktop(argc, argv, hooks);
  WriteText(fs::path(artifacts) / "node-a.log", context.Node->Stderr());
  context.Node->Stop();
  return result;
}

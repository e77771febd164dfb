// A user's journey through the real desktop program in a real window, against node A of a local
// network (node B beside it, the second storage) and the loopback stand-ins. Each step leaves a
// full-screen picture in the artifacts folder; a failed step also leaves the visible widgets and
// the nodes' logs there, and every process the journey started is stopped.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../storage/CloudStandIn.h"
#include "Desktop.h"
#include "Driver.h"
#include "Journey.h"
#include "NodeProcess.h"
#include "core/AppCore.h"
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

// A network's "config", readable by its owner only: a config may hold secrets.
void WriteConfig(const fs::path& Path, const std::string& Text) {
  fs::create_directories(Path.parent_path());
  const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);  // an older file keeps its mode through open
  std::size_t done = 0;
  while (done < Text.size()) {
    const ssize_t n = ::write(fd, Text.data() + done, Text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string NodeConfig(const std::string& Address, bool Serving, uint16_t CloudPort) {
  return R"({"servers":["127.0.0.1"],"net":{"ip4":")" + Address + R"(","server-enabled":)" +
         (Serving ? "true" : "false") + R"(},"cloud":{"host":"127.0.0.1","port":)" +
         std::to_string(CloudPort) + "}}";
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
  context.NodeB = std::make_unique<test::TNodeProcess>(
      NORVEX_NODE_BINARY, (dir.Path() / "node-b").string(),
      std::vector<std::string>{"--port", std::to_string(context.NodePort), "--storage-port",
                               std::to_string(test::FreeLoopbackPort()), "--loopback-services"});
  // The nodes reach no cloud exchange: its stand-in serves the program alone.
  const uint16_t cloudPort = test::FreeLoopbackPort();
  WriteConfig(context.Node->NetworkPath("localnet") + "/config",
              NodeConfig("127.0.0.1", true, cloudPort));
  WriteConfig(context.NodeB->NetworkPath("localnet") + "/config",
              NodeConfig("127.0.0.2", true, cloudPort));

  // The program's own data root: never the user's wallet.
  const fs::path home = dir.Path() / "desktop";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  const fs::path networks = home / "data" / "norvex-wallet" / "networks";
  WriteText(networks / "use", "localnet");
  context.PicturePath = (dir.Path() / "journey-magenta.png").string();

  int result = 1;
  test::TDesktopDriver driver(artifacts);
  TDesktopHooks hooks;
  hooks.Settings = [&](TAppCoreSettings& Settings) {
    Settings.NetCore.Port = context.NodePort;
    Settings.Storage.WhitePort = test::FreeLoopbackPort();
    context.StartStandIns(Settings);
    // Read when the program opens the network, after this.
    WriteConfig(networks / "localnet" / "config",
                NodeConfig("127.0.0.3", false, context.Cloud->Port()));
  };
  hooks.WindowShown = [&] {
    result = test::RunJourney(driver, context) ? 0 : 1;
    QApplication::exit(0);
  };
  // The nodes are up and bootstrapped before the program starts, as a user's network would be.
  // The nodes' standard error; after a failure also every program's own logs of the network.
  const auto keepLogs = [&] {
    WriteText(fs::path(artifacts) / "node-a.log", context.Node->Stderr());
    WriteText(fs::path(artifacts) / "node-b.log", context.NodeB->Stderr());
    if (result == 0) return;
    const std::pair<const char*, fs::path> logs[] = {
        {"desktop", networks / "localnet" / "logs"},
        {"node-a", fs::path(context.Node->NetworkPath("localnet")) / "logs"},
        {"node-b", fs::path(context.NodeB->NetworkPath("localnet")) / "logs"}};
    for (const auto& [name, folder] : logs) {
      std::error_code error;
      fs::copy(folder, fs::path(artifacts) / (std::string(name) + "-logs"),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    }
  };
  if (!test::WriteJourneyPicture(context.PicturePath)) {
    std::fprintf(stderr, "cannot write %s\n", context.PicturePath.c_str());
    return 1;
  }
  if (!test::BootstrapNode(context)) {
    std::fprintf(stderr, "the nodes did not come up:\n%s\n%s\n", context.Node->Stderr().c_str(),
                 context.NodeB->Stderr().c_str());
    keepLogs();
    return 1;
  }
  // The toolkit's own file dialog, whatever desktop the display belongs to: the driver fills it.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  RunDesktop(argc, argv, hooks);
  keepLogs();
  context.NodeB->Stop();
  context.Node->Stop();
  return result;
}

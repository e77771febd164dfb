// norvex-node: the application core without screens, for one data root taken from the XDG
// folders, driven by commands (the arguments, a script file, or the standard input one line at a
// time). It keeps serving after the last command until "quit", SIGTERM or SIGINT.
#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppRefs.h"
#include "app/HeadlessUI.h"
#include "core/AppCore.h"
#include "core/LoopbackServices.h"
#include "net/MainThread.h"
#include "node/LightApiServer.h"
#include "node/NodeScript.h"

namespace {

std::atomic<bool> StopRequested{false};
// Main thread only; null once the event loop has ended.
norvex::TNodeScript* Script = nullptr;

extern "C" void OnStopSignal(int) {
  StopRequested = true;
}

const char* kUsage =
    "usage: norvex-node [--port N] [--storage-port N] [--loopback-services] [--script FILE]\n"
    "                   [--light-api-port N [--light-api-host ADDRESS]] [COMMAND...]\n"
    "--light-api-port serves light nodes over HTTP from this node's ledger, on ADDRESS\n"
    "(127.0.0.1 when not given).\n"
    "Commands run in order: the arguments (one command each), then the script file, or the\n"
    "standard input when neither is given. One answer line each; \"failed\" when it failed.\n"
    "  switch <network>            wait-connected [s]          wait-masters <count> [s]\n"
    "  snapshot [s]                (takes the snapshot offer, waits until it is installed)\n"
    "  register <email> <pass> [referrer]                      signin <email> <pass>\n"
    "  crowdsale <name> <symbol> <decimals> <fiat-price>       mine|burn <symbol> <amount>\n"
    "  addcontract <name> <uri>    note <text> [hashtags]      transfer <symbol> <to> <amount>\n"
    "  balance <symbol>            balance-of <account> <symbol>\n"
    "  storage <name> <size-kb>    (the node's own storage, on its address and storage port)\n"
    "  mode light|full             (before the switch)         refresh  history\n"
    "  account  masters  echo <text>  sleep <ms>  timeout <s>  confirm yes|no\n"
    "  on-error exit|continue      quit\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace norvex;
  QCoreApplication app(argc, argv);
  TAppCoreSettings settings;
  std::vector<std::string> commands;
  std::string scriptFile;
  std::string lightApiHost = "127.0.0.1";
  uint16_t lightApiPort = 0;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--port" && hasValue) {
        settings.NetCore.Port = PortArg(arg, argv[++i]);
      } else if (arg == "--storage-port" && hasValue) {
        settings.Storage.WhitePort = PortArg(arg, argv[++i]);
      } else if (arg == "--light-api-port" && hasValue) {
        lightApiPort = PortArg(arg, argv[++i]);
      } else if (arg == "--light-api-host" && hasValue) {
        lightApiHost = argv[++i];
      } else if (arg == "--script" && hasValue) {
        scriptFile = argv[++i];
      } else if (arg == "--loopback-services") {
        UseLoopbackServices(settings);
      } else if (arg == "--help" || arg == "-h" || (arg.starts_with("--") && arg.size() > 2)) {
        std::cerr << kUsage;
        return arg.starts_with("--h") || arg == "-h" ? 0 : 2;
      } else {
        commands.push_back(arg);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n" << kUsage;
    return 2;
  }

  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGPIPE, SIG_IGN);

  auto ui = std::make_shared<THeadlessUI>();
  auto core = std::make_shared<TAppCore>(settings);
  UI = ui;
  AppCore = core;
  TNodeScript script(*core, *ui, std::cout, std::cerr);
  script.OnFinish = [] { QCoreApplication::quit(); };
  Script = &script;

  QTimer stopWatch;
  QObject::connect(&stopWatch, &QTimer::timeout, [&core] {
    if (StopRequested.exchange(false)) core->Terminate();
  });
  stopWatch.start(100);

  int exitCode = 0;
  TLightApiServer lightApi(*core);
  try {
    core->Init();
    if (lightApiPort != 0) lightApi.Start(lightApiHost, lightApiPort);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << std::endl;
    exitCode = 1;
  }
  if (exitCode == 0) {
    for (const std::string& command : commands) script.Add(command);
    if (!scriptFile.empty()) {
      std::ifstream in(scriptFile);
      // The core is running by now: it is shut down below like on every other path.
      if (!in) {
        std::cerr << "error: can't read " << scriptFile << std::endl;
        exitCode = 1;
      }
      for (std::string line; in && ReadCommandLine(in, line);) script.Add(line);
    } else if (commands.empty()) {
      // The reader blocks in read() for as long as the input is open; it is never joined, the
      // process ends with it.
      std::thread([] {
        for (std::string line; ReadCommandLine(std::cin, line);)
          PostToMain([line] {
            if (Script == nullptr) return;
            Script->Add(line);
            Script->Run();
          });
      }).detach();
    }
  }
  if (exitCode == 0) {
    PostToMain([] {
      if (Script != nullptr) Script->Run();
    });
    QCoreApplication::exec();
    exitCode = script.ExitCode();
  }
  Script = nullptr;
  // The listener's answers wait for the main thread: they are refused from here on, and only
  // then is the listener stopped.
  core->Shutdown();
  lightApi.Stop();
  AppCore.reset();
  core.reset();
  UI.reset();
  ui.reset();
  std::cout.flush();
  std::cerr.flush();
  // The standard-input reader may still be blocked in read().
  std::_Exit(exitCode);
}

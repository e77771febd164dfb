// norvex-standins: the loopback servers a local network's desktop program reaches besides the
// nodes, for scripts/localnet. Prints "dex <port>", "cloud <port>" and "swap <port>", one line
// each, once all listen on 127.0.0.1, and serves until SIGTERM or SIGINT.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "LocalStandIns.h"

namespace {

std::atomic<bool> StandInsStop{false};

extern "C" void OnStandInsSignal(int) {
  StandInsStop = true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, OnStandInsSignal);
  std::signal(SIGINT, OnStandInsSignal);
  std::signal(SIGPIPE, SIG_IGN);
  int code = 0;
  {
    norvex::test::TDEXStandIn dex;
    norvex::test::ServeLocalDEX(dex);
    norvex::test::TCloudStandIn cloud;
    norvex::test::ServeLocalCloud(cloud);
    norvex::test::HttpStandIn swap;
    norvex::test::ServeLocalSwap(swap);
    std::printf("dex %u\ncloud %u\nswap %u\n", static_cast<unsigned>(dex.Port()),
                static_cast<unsigned>(cloud.Port()), static_cast<unsigned>(swap.Port()));
    std::fflush(stdout);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [] {
      if (StandInsStop) QCoreApplication::quit();
    });
    stopWatch.start(100);
    code = app.exec();
  }
  return code;
}

// norvex-standins: the loopback servers a local network's desktop program reaches besides the
// nodes, for scripts/localnet. Prints "dex <port>" once listening on 127.0.0.1 and serves until
// SIGTERM or SIGINT.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "../../tests/services/DEXStandIn.h"

namespace {

std::atomic<bool> StandInsStop{false};

extern "C" void OnStandInsSignal(int) {
  StandInsStop = true;
}

// Two listed pairs against the main token, so the markets list has rows.
const char* const kLocalPairs =
    R"({"settings":{"version":1,"max_orders":10,"lprice":100,"lcurrency":"KOB"},)"
    R"("items":[{"base":"ZORB","counter":"KOB","volume":5,"ratio":2.5,"time_last_trade":0},)"
    R"({"base":"TIVA","counter":"KOB","volume":12,"ratio":0.75,"time_last_trade":0}],)"
    R"("counters":[{"symbol":"KOB","status":1}]})";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, OnStandInsSignal);
  std::signal(SIGINT, OnStandInsSignal);
  std::signal(SIGPIPE, SIG_IGN);
  int code = 0;
  {
    norvex::test::TDEXStandIn dex;
    dex.On("\"login\"", norvex::test::Reply("login", "", "NVX"));
    dex.On("pair_list", norvex::test::Reply("pair_list", "", kLocalPairs));
    std::printf("dex %u\n", static_cast<unsigned>(dex.Port()));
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

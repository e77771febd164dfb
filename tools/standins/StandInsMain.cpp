// norvex-standins: the loopback servers a local network's desktop program reaches besides the
// nodes, for scripts/localnet. Prints "dex <port>", "cloud <port>" and "swap <port>", one line
// each, once all listen on 127.0.0.1, and serves until SIGTERM or SIGINT.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "../../tests/services/DEXStandIn.h"
#include "../../tests/storage/CloudStandIn.h"
#include "support/HttpStandIn.h"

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

// The cloud exchange: any sign-in is taken; rates and fees of the outside coins are fixed.
void ServeCloud(norvex::test::TCloudStandIn& Cloud) {
  Cloud.Answer("CheckPW", {"_StartClient {id} local-token 1 1"});
  Cloud.Answer("RegLight", {"_RegLight {id} 1"});
  Cloud.Answer("GetCrRatio", {"_GetCrRatio {id} 30000 100 2000 0.1"});
  Cloud.Answer("GetCommission", {"ResponseCommission {id} 0.0001 0.001 0.001"});
  Cloud.Answer("GetOfferAccount", {"_GetOfferAccount {id} 1"});
}

norvex::test::StandInReply SwapJson(const std::string& Body) {
  return norvex::test::StandInReply::Of(200, Body, "application/json");
}

// The swap service: any sign-in is taken, no transactions yet, one gate each way.
void ServeSwap(norvex::test::HttpStandIn& Swap) {
  const std::string gate =
      R"({"title":"Bitcoin","currency":"BTC","rate":30000,"min_sum":10,"max_sum":1000,)"
      R"("fee":0,"dec_digits":8,"min_fee":0,"percent_fee":1,"usdrate":1,"icon":"",)"
      R"("currency_type":"crypto"})";
  Swap.Set("/v2/auth/login", SwapJson(R"({"success":true,"token":"local-token"})"));
  Swap.Set("/v2/transactions",
           SwapJson(R"({"success":true,"pagination":{"pages_count":1,"total":0},)"
                    R"("transactions":[]})"));
  Swap.Set("/v2/gates/1", SwapJson(R"({"success":true,"gates":[)" + gate + "]}"));
  Swap.Set("/v2/gates/2", SwapJson(R"({"success":true,"gates":[)" + gate + "]}"));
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
    dex.On("\"login\"", norvex::test::Reply("login", "", "NVX"));
    dex.On("pair_list", norvex::test::Reply("pair_list", "", kLocalPairs));
    norvex::test::TCloudStandIn cloud;
    ServeCloud(cloud);
    norvex::test::HttpStandIn swap;
    ServeSwap(swap);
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

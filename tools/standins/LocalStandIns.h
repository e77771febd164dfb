// What the local network's stand-ins answer: the DEX server's pairs, the cloud exchange's sign-in
// and rates, the swap service's sign-in and gates. Shared by norvex-standins and the desktop
// journey, so the program meets the same services in both.
#pragma once

#include <string>

#include "../../tests/services/DEXStandIn.h"
#include "../../tests/storage/CloudStandIn.h"
#include "support/HttpStandIn.h"

namespace norvex::test {

// Two listed pairs against the main token, so the markets list has rows.
inline const char* const kLocalPairs =
    R"({"settings":{"version":1,"max_orders":10,"lprice":100,"lcurrency":"KOB"},)"
    R"("items":[{"base":"ZORB","counter":"KOB","volume":5,"ratio":2.5,"time_last_trade":0},)"
    R"({"base":"TIVA","counter":"KOB","volume":12,"ratio":0.75,"time_last_trade":0}],)"
    R"("counters":[{"symbol":"KOB","status":1}]})";

inline void ServeLocalDEX(TDEXStandIn& DEX) {
  DEX.On("\"login\"", Reply("login", "", "NVX"));
  DEX.On("pair_list", Reply("pair_list", "", kLocalPairs));
}

// Any sign-in is taken; the outside coins' rates and fees are fixed.
inline void ServeLocalCloud(TCloudStandIn& Cloud) {
  Cloud.Answer("CheckPW", {"_StartClient {id} local-token 1 1"});
  Cloud.Answer("RegLight", {"_RegLight {id} 1"});
  Cloud.Answer("GetCrRatio", {"_GetCrRatio {id} 30000 100 2000 0.1"});
  Cloud.Answer("GetCommission", {"ResponseCommission {id} 0.0001 0.001 0.001"});
  Cloud.Answer("GetOfferAccount", {"_GetOfferAccount {id} 1"});
}

// Any sign-in is taken; no transactions yet; one gate each way.
inline void ServeLocalSwap(HttpStandIn& Swap) {
  const auto json = [](const std::string& Body) {
    return StandInReply::Of(200, Body, "application/json");
  };
  const std::string gate =
      R"({"title":"Bitcoin","currency":"BTC","rate":30000,"min_sum":10,"max_sum":1000,)"
      R"("fee":0,"dec_digits":8,"min_fee":0,"percent_fee":1,"usdrate":1,"icon":"",)"
      R"("currency_type":"crypto"})";
  Swap.Set("/v2/auth/login", json(R"({"success":true,"token":"local-token"})"));
  Swap.Set("/v2/transactions", json(R"({"success":true,"pagination":{"pages_count":1,)"
                                    R"("total":0},"transactions":[]})"));
  Swap.Set("/v2/gates/1", json(R"({"success":true,"gates":[)" + gate + "]}"));
  Swap.Set("/v2/gates/2", json(R"({"success":true,"gates":[)" + gate + "]}"));
}

}  // namespace norvex::test

// A written ledger, a values store, a loopback receiver and the main loop: what every webhook
// test needs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "NetTestSupport.h"
#include "QueryLedger.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "lib/ValuesStorage.h"
#include "queries/QueriesCore.h"
#include "services/WebhookPost.h"
#include "support/HttpStandIn.h"
#include "support/TempDir.h"

namespace norvex::test {

inline const std::string kConfirmed = R"({"success":true,"status":200})";

class WebhookTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    Store.Open(ValuesDir / "values");
    Settings.AllowLoopbackHttp = true;
    Settings.StopWait = 2s;
  }

  // A record appended as a contract leaves it, with its master record.
  template <class C, class F>
  int64_t Append(C& Chain, int64_t Time, F&& Fill) {
    // AddResult already holds this monitor when it calls here, so the lock has to be re-entrant; a
    // plain mutex would deadlock on the second lock.
    const std::lock_guard chainsLock(T.L.Monitor());
    auto block = C::NewBlock();
    block.Status = 1;
    block.TimeEvent.Data = Time;
    Fill(block.Data);
    // The id handed back is the one Add gives in the contract's own chain; nothing from the master
    // chain is returned.
    const int64_t id = Chain.Add(block);
    T.L.Chain<TMasterChain>().AddBlock(Chain.ID(), block);
    return id;
  }

  int64_t AddResult(int64_t Contract, int64_t Account, const TResultData& Data, int64_t Time) {
    // Taken before the chain is looked up, so that the lookup and both writes fall under one hold
    // of the monitor.
    const std::lock_guard chainsLock(T.L.Monitor());
    return Append(T.L.Chain<TContractsResultChain>(), Time, [&](TBlockContractResult& r) {
      r.ContractID = Contract;
      r.AccountID = Account;
      r.ResultData = Data;
    });
  }

  void Reply(const std::string& Path, int Status, const std::string& Body,
             std::chrono::milliseconds Delay = {}) {
    StandInReply reply = StandInReply::Of(Status, Body, "application/json");
    reply.Delay = Delay;
    Server.Set(Path, reply);
  }

  // Order matters: Queries is built from T.L and so must follow T, and as members die in reverse,
  // Store goes before the directory it was opened in.
  TQueryLedger T;
  TempDir ValuesDir;
  TValuesStorage Store;
  TQueriesCore Queries{T.L};
  TWebhookSettings Settings;
  HttpStandIn Server;
};

}  // namespace norvex::test

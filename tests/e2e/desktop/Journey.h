// The journey's steps and what they share: node A, the DEX stand-in and the new account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/DEXClient.h"

namespace norvex::test {

class TNodeProcess;
class TDEXStandIn;
class TDesktopDriver;

struct TJourneyContext {
  TJourneyContext();
  ~TJourneyContext();

  // Starts the DEX stand-in (the event loop must exist) and points localnet at it.
  void ConfigureDEX(TDEXServers& Servers);

  std::unique_ptr<TNodeProcess> Node;
  uint16_t NodePort = 0;
  std::unique_ptr<TDEXStandIn> DEX;
  std::string Email = "alice@localnet.test";
  std::string Password = "alice-pass-1";
  int64_t AccountID = 0;
  double StartBalance = 0;  // what a new account holds
  std::string Address;      // the new account's, as shown
};

// Node A: the first account, the main token, the system contracts.
bool BootstrapNode(TJourneyContext& Context);
// Every step in order; false after the first that failed (its picture, the visible widgets and
// the node's log are then in the artifacts folder).
bool RunJourney(TDesktopDriver& Driver, TJourneyContext& Context);

}  // namespace norvex::test

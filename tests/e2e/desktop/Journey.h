// The journey's steps and what they share: the nodes, the stand-ins and the new account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace norvex {
struct TAppCoreSettings;
}

namespace norvex::test {

class TNodeProcess;
class TDEXStandIn;
class TCloudStandIn;
class HttpStandIn;
class TDesktopDriver;

struct TJourneyContext {
  TJourneyContext();
  ~TJourneyContext();

  // Starts the DEX, cloud exchange and swap stand-ins (the event loop must exist) and points
  // localnet's DEX and swap at them, through the program's own options.
  void StartStandIns(TAppCoreSettings& Settings);

  std::unique_ptr<TNodeProcess> Node;
  // Node A's client: the network's second storage, so every uploaded part gets its two copies.
  std::unique_ptr<TNodeProcess> NodeB;
  uint16_t NodePort = 0;
  std::unique_ptr<TDEXStandIn> DEX;
  std::unique_ptr<TCloudStandIn> Cloud;
  std::unique_ptr<HttpStandIn> Swap;
  std::string Email = "alice@localnet.test";
  std::string Password = "alice-pass-1";
  int64_t AccountID = 0;
  double StartBalance = 0;  // what a new account holds
  std::string Address;      // the new account's, as shown
  std::string PicturePath;  // the PNG the NFT is forged from
};

// The PNG the NFT is forged from: one colour no screen paints, so a tile shows whether it is
// this picture.
bool WriteJourneyPicture(const std::string& Path);

// Node A: the first account, the main token, the system contracts, its storage; node B caught
// up with its own account and storage.
bool BootstrapNode(TJourneyContext& Context);
// Every step in order; false after the first that failed (its picture, the visible widgets and
// the node's log are then in the artifacts folder).
bool RunJourney(TDesktopDriver& Driver, TJourneyContext& Context);

}  // namespace norvex::test

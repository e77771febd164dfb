// What the network exchange reports: block events and the connection state reach the core, the
// catch-up and snapshot progress the screens.
#pragma once

#include <string>

#include "app/AppRefs.h"
#include "net/NetExchange.h"

namespace norvex {

class TAppCore;

class TNodeLinkEvents : public INetExchangeEvents {
 public:
  explicit TNodeLinkEvents(TAppCore& Core) : FCore(Core) {}
  void BlocksReceived() override;
  void SetConnected(bool Active, const std::string& ConnectionText) override;
  void Terminate() override;
  // The remote command "update" only reads the manifest and offers the version.
  void DoStartUpdate(bool Force, bool Silent) override;
  void ShowRequestBlockchain(int64_t FromIndex) override {
    if (UI) UI->ShowRequestBlockchain(FromIndex);
  }
  void ShowWaitingBlockchain() override {
    if (UI) UI->ShowWaitingBlockchain();
  }
  void SetWaitingReceivedBlockchain(int64_t Count, int64_t Target, double LeftDays) override {
    if (UI) UI->SetWaitingReceivedBlockchain(Count, Target, LeftDays);
  }
  void SetWaitingReceivedFile(int64_t ReadCount, int64_t ContentLength, double LeftDays) override {
    if (UI) UI->SetWaitingReceivedFile(ReadCount, ContentLength, LeftDays);
  }
  void SetWaitingProcess(int64_t Position, int64_t Total, const std::string& FileName) override {
    if (UI) UI->SetWaitingProcess(Position, Total, FileName);
  }
  void SetWaitingAvailableDownload(bool Available) override {
    if (UI) UI->SetWaitingAvailableDownload(Available);
  }

 private:
  TAppCore& FCore;
};

}  // namespace norvex

#pragma once

#include <string>
#include <vector>

#include "lib/Log.h"
#include "net/NetCore.h"

namespace norvex {

class TAppCore;

// What the node link reports, until the network exchange takes these over: the connection state
// reaches the core; blocks and requests are not applied here.
class TNodeLinkEvents : public INetCoreEvents {
 public:
  explicit TNodeLinkEvents(TAppCore& Core) : FCore(Core) {}
  void AccumulatedTransactionsReceived(const TData&) override { Dropped("transactions"); }
  void BlocksReceived(const TData&) override { Dropped("blocks"); }
  void PartBlocksReceived(const TData&) override { Dropped("part blocks"); }
  void RequestBlocks(int64_t, std::vector<uint8_t>&) override {}
  void RequestPartBlocks(int64_t, std::vector<uint8_t>&) override {}
  void Connected(bool Active, const std::string& ConnectionText) override {
    Connect(Active, ConnectionText);
  }
  void Alive() override {}
  void Command(const std::string& Command) override { Dropped("command " + Command); }

 private:
  void Connect(bool Active, const std::string& ConnectionText);
  static void Dropped(const std::string& What) {
    NetLog("node link: " + What + " not handled: no network exchange");
  }
  TAppCore& FCore;
};

}  // namespace norvex

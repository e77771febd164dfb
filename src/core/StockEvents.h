// What the rates ask of the core: the hourly pull of the DEX pairs goes through the core's DEX
// operations, since the DEX client lives above the rates' layer.
#pragma once

#include "net/StockCore.h"

namespace norvex {

class TAppCore;

class TStockAppCoreEvents : public IStockEvents {
 public:
  explicit TStockAppCoreEvents(TAppCore& Core) : FCore(Core) {}
  bool IsDEXReady() override;
  void DEXRequestPairs() override;
  void DEXConnectAndLogin() override;
  void DEXDisconnect() override;

 private:
  TAppCore& FCore;
};

}  // namespace norvex

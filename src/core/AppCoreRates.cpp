// The exchange rates: the rate table answers, the DEX client feeds it its market pairs.
#include "core/AppCore.h"
#include "core/StockEvents.h"

namespace norvex {

// A stopping core starts no DEX traffic for the rate table.
bool TStockAppCoreEvents::IsDEXReady() {
  return !FCore.Stopping() && FCore.IsDEXReady();
}

void TStockAppCoreEvents::DEXRequestPairs() {
  if (!FCore.Stopping()) FCore.DEXRequestPairs();
}

void TStockAppCoreEvents::DEXConnectAndLogin() {
  if (!FCore.Stopping()) FCore.DEXConnectAndLogin();
}

void TStockAppCoreEvents::DEXDisconnect() {
  if (!FCore.Stopping()) FCore.DEXDisconnect();
}

long double TAppCore::GetRate(const std::string& SymbolFrom, const std::string& SymbolTo) {
  RequireStarted();
  return FStockCore ? FStockCore->GetRate(SymbolFrom, SymbolTo) : 0;
}

}  // namespace norvex

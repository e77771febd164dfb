// The exchange rates: the rate table answers, the DEX client feeds it its market pairs.
#include "core/AppCore.h"
#include "core/StockEvents.h"

namespace norvex {

bool TStockAppCoreEvents::IsDEXReady() {
  return FCore.IsDEXReady();
}

void TStockAppCoreEvents::DEXRequestPairs() {
  FCore.DEXRequestPairs();
}

void TStockAppCoreEvents::DEXConnectAndLogin() {
  FCore.DEXConnectAndLogin();
}

void TStockAppCoreEvents::DEXDisconnect() {
  FCore.DEXDisconnect();
}

long double TAppCore::GetRate(const std::string& SymbolFrom, const std::string& SymbolTo) {
  return FStockCore ? FStockCore->GetRate(SymbolFrom, SymbolTo) : 0;
}

}  // namespace norvex

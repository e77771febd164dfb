// The single exit of every signed request, and the chain snapshot, through the network exchange.
#include "app/AppRefs.h"
#include "core/AppCore.h"

namespace norvex {

// A lost link does not fail the send: the request stays queued for the next server. After a
// foreign network identity freed the exchange nothing can be queued any more.
void TAppCore::SendTransaction(const TBytes& Transaction) {
  RequireStarted();
  if (FNetExchange) FNetExchange->SendUnconfirmedTransactions(TData{Transaction});
  if (!FConnected && FShowDisconnected) UI->ShowToastMessage("no connection");
}

void TAppCore::Unzip(const std::string& DataPath) {
  RequireStarted();
  if (FNetExchange) FNetExchange->Unzip(DataPath);
}

void TAppCore::DoDownload() {
  RequireStarted();
  if (FNetExchange) FNetExchange->DoDownload();
}

}  // namespace norvex

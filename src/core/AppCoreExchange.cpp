// The single exit of every signed request, and the chain snapshot, through the network exchange.
#include "app/AppRefs.h"
#include "core/AppCore.h"

namespace norvex {

// A lost link does not fail the send: the request stays queued for the next server.
void TAppCore::SendTransaction(const TBytes& Transaction) {
  FNetExchange->SendUnconfirmedTransactions(TData{Transaction});
  if (!FConnected && FShowDisconnected) UI->ShowToastMessage("no connection");
}

void TAppCore::Unzip(const std::string& DataPath) {
  FNetExchange->Unzip(DataPath);
}

void TAppCore::DoDownload() {
  FNetExchange->DoDownload();
}

}  // namespace norvex

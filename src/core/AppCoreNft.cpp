// The NFT operations that only reach the NFT service.
#include "core/AppCore.h"
#include "nft/NftCore.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"

namespace norvex {

void TAppCore::DoChangeUploadFiles(const std::vector<int64_t>& Queue) {
  FNftCore->DoChangeUploadFiles(Queue);
}

TNftCreated TAppCore::GetNftCreated(int64_t NftID) {
  return FNftCore->GetNftCreated(NftID);
}

TNftItem TAppCore::GetNftItem(int64_t ItemID) {
  return FNftCore->GetNftItem(ItemID);
}

// Only marketplaces have NFT changes to receive.
void TAppCore::SetNftWebhook(const std::string& Url) {
  CheckLoggedIn();
  FQueriesCore->Contracts().GetMarketContract(GetAccountID(), true);
  FNftCore->SetWebhook(Url);
}

}  // namespace norvex

/*
 * Finds a dealer's bid by a linear scan back from the newest record.
 */
#include "blockchain/NftItemChains.h"

namespace norvex {

TBoolean TNftBidsChain::TryGetByNumber(int64_t dealerID, uint64_t bidNumber,
                                       TDataBlock<TBlockDataNftBid>& bid) {
  auto open = OpenDefer();
  // With 4 records, indexes 3, 2 and 1 are read; with one or none, bid stays untouched.
  for (int64_t index = GetCount() - 1; index > 0; --index) {
    bid = Get(index);
    if (bid.Data.DealerID == dealerID && bid.Data.BidNumber == bidNumber) return TBoolean::Ok();
  }
  return TBoolean::Fail("bid not found", 0);
}

}  // namespace norvex

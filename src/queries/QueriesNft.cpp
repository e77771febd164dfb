/*
 * Takes the ledger monitor, passes the data file question on to the NFT chain and returns its
 * verdict unchanged.
 */
#include "queries/QueriesNft.h"

#include "blockchain/Blockchain.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftTypes.h"
#include "queries/ChainReads.h"
#include "queries/NftTypes.h"

namespace norvex {

// The query types carry their own copy of the condition codes. A code changed on one side alone
// stops the build here instead of giving callers another meaning.
static_assert(queries::CONDITION_CODE_NONE == CONDITION_CODE_NONE &&
              queries::CONDITION_CODE_AVAILABLE == CONDITION_CODE_AVAILABLE &&
              queries::CONDITION_CODE_REQUEST == CONDITION_CODE_REQUEST &&
              queries::CONDITION_CODE_APPROVED == CONDITION_CODE_APPROVED &&
              queries::CONDITION_CODE_REJECTED == CONDITION_CODE_REJECTED &&
              queries::CONDITION_CODE_SALE == CONDITION_CODE_SALE &&
              queries::CONDITION_CODE_SOLD == CONDITION_CODE_SOLD &&
              queries::CONDITION_CODE_CANCELLED == CONDITION_CODE_CANCELLED);

TBoolean TQueriesNft::CheckAlreadyUsedDataFile(int64_t FileID) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  return Blockchain.Chain<TNftChain>().CheckAlreadyUsedDataFile(FileID);
}

}  // namespace norvex

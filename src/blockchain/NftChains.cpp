/*
 * Decides whether a file is taken by walking the NFT records in order, stopping at the first
 * match.
 */
#include "blockchain/NftChains.h"

namespace norvex {

bool TNftChain::ExistsDataFile(int64_t fileID) {
  for (const TDataBlock<TBlockDataNft>& block : *this)
    if (block.Data.DataFileID == fileID) return true;
  return false;
}

bool TNftChain::ExistsAnyFile(int64_t fileID) {
  // OtherFileID is not compared, since it is never written.
  for (const TDataBlock<TBlockDataNft>& block : *this)
    if (block.Data.DataFileID == fileID || block.Data.PromoFileID == fileID ||
        block.Data.CoverFileID == fileID)
      return true;
  return false;
}

TBoolean TNftChain::CheckAlreadyUsedDataFile(int64_t fileID) {
  // The scan's answer is inverted: a match makes the check fail.
  return TBoolean::Create(!ExistsDataFile(fileID), "file already used", 0);
}

}  // namespace norvex

// NFT queries: what a request about an NFT is checked against before it is sent.
#pragma once

#include <cstdint>

#include "lib/Types.h"

namespace norvex {

class TBlockchain;

class TQueriesNft {
 public:
  explicit TQueriesNft(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Valid when no NFT has the file as its data file, else "file already used".
  TBoolean CheckAlreadyUsedDataFile(int64_t FileID);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex

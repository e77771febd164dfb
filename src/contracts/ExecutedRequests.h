// The requests this ledger has executed lately, by the block hash of their request bytes, so a
// captured signed request cannot be executed a second time.
//
// Requests older than the time window are refused by their time, so only raw-transaction blocks
// written within a few windows of the node's clock are remembered. An entry holds the raw block
// that executed it; a block that a rollback removed (or replaced) no longer counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "crypto/HashValues.h"
#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;

class TExecutedRequests {
 public:
  // True when a request with that hash has a raw block in the ledger. Raw blocks appended since
  // the last call (received from other nodes) are learnt first; the first call, and the first
  // after another ledger was opened, reads the raw-transaction chain back to the window's start.
  bool Contains(TBlockchain& Ledger, const TBlockHash& RequestHash, TUnixTime Now);
  // The request just written as raw block RawIndex.
  void Add(TBlockchain& Ledger, const TBlockHash& RequestHash, int64_t RawIndex);
  void Reset();
  // Requests remembered now.
  size_t Count() const noexcept { return FEntries.size(); }

 private:
  struct TEntry {
    int64_t RawIndex;
    TBlockHash HashRawTx;  // of the raw block, to tell it from a later block at the same index
    int64_t Time;          // the raw block's, to forget it once its request is out of the window
  };
  struct THash {
    size_t operator()(const TBlockHash& Hash) const noexcept {
      size_t value;
      std::memcpy(&value, Hash.Data.data(), sizeof value);
      return value;
    }
  };

  void CatchUp(TBlockchain& Ledger, TUnixTime Now);
  void Learn(TBlockchain& Ledger, int64_t RawIndex);
  void Forget(TUnixTime Now);

  std::unordered_map<TBlockHash, TEntry, THash> FEntries;
  // Raw blocks this node wrote past the read mark, by index, with their HashRawTx: the catch-up
  // skips them while they are still there instead of reading and hashing their bytes again.
  std::unordered_map<int64_t, TBlockHash> FOwn;
  std::string FDataPath;       // the ledger the entries belong to
  int64_t FIndexedCount = -1;  // raw blocks below this were read; -1 before the first read
  int64_t FForgotAt = 0;       // node time of the last Forget
};

}  // namespace norvex

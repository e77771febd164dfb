// Every signed request the network has executed, in execution order: one block per request
// with the place of its bytes in a side file ("<chain file>-data").
//
// The side file holds the requests' byte forms back to back: block i's bytes start where block
// i - 1's end, so the bytes a block owns are fixed by the chain alone. The side file is always
// written and flushed before the chain file, so a crash leaves at most bytes no block owns at
// its end, which the next write cuts. In the synchronisation stream every block is followed by
// its bytes, and a receiver stores them at the sender's offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "blockchain/DataChain.h"
#include "crypto/HashValues.h"
#include "requests/RequestSign.h"

namespace norvex {

struct TBlockRawTransaction {
  int64_t AccountID;     // the sender of the signed request
  TBlockHash HashRawTx;  // block hash of the request's byte form
  int64_t StartIndex;    // offset of the byte form in the side file
  int64_t LenRawTx;      // its length
};
static_assert(offsetof(TBlockRawTransaction, HashRawTx) == 8);
static_assert(offsetof(TBlockRawTransaction, StartIndex) == 40);
static_assert(offsetof(TBlockRawTransaction, LenRawTx) == 48);
static_assert(sizeof(TBlockRawTransaction) == 56);

static_assert(offsetof(TDataBlock<TBlockRawTransaction>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockRawTransaction>, TimeEvent) == 104);
static_assert(sizeof(TDataBlock<TBlockRawTransaction>) == 112);

// Compiled once, in instances/RawTransactionChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockRawTransaction>>;
extern template class TDataChain<TBlockRawTransaction>;

// "rawtx", chain ID 33.
class TRawTransactionChain : public TDataChain<TBlockRawTransaction> {
  using TBase = TDataChain<TBlockRawTransaction>;

 public:
  TRawTransactionChain(const std::string& FileName, bool ALightMode);

  const std::string& FileNameRawData() const noexcept { return FFileNameRawData; }

  // Fills HashRawTx, StartIndex and LenRawTx of the block for the request's byte form and
  // stores the bytes: in the side file at once (flushed), or under cached updates in memory
  // until ApplyUpdates. The caller then adds the block.
  void SaveRawTransaction(TBlockRawTransaction& Block, std::span<const uint8_t> Bytes);
  // The same for a signed request: also sets the block's AccountID from it.
  void SaveRequestSign(TBlockRawTransaction& Block, const TRequestSign& RequestSign);
  // The byte form stored for block Index; empty for a block without bytes (record 0). Only
  // applied blocks have their bytes in the side file; a side file that holds fewer bytes than
  // the block names raises EInOutError.
  std::vector<uint8_t> GetRawTransaction(int64_t Index);
  // The signed request of block Index; an empty one for a block without bytes.
  TRequestSign GetRequestSign(int64_t Index);

  void SetCachedUpdates(bool Value) override;
  // The cached bytes go to the side file and are flushed, then the cached blocks to the chain.
  void ApplyUpdates() override;
  // The side file syncs its own bytes; its name is new when it was created.
  bool SyncWrites() override;
  void StartTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;
  void SetSavepoint() override;
  void RollbackToSavepoint() override;

  // Each block of the range followed by its LenRawTx bytes; a side file that holds fewer bytes
  // than a block names raises EInOutError and nothing more is written.
  void WriteTo(std::ostream& Stream) override;
  // Takes each block that continues the chain with its bytes. The whole section is checked
  // before anything is stored: a length beyond the stream, bytes that do not start where the
  // previous block's end or whose hash is not HashRawTx, or a block that does not link raise
  // EStreamError. Light mode stores nothing.
  void ReadFrom(std::istream& Stream) override;

 private:
  // End of the bytes the chain's last block owns: where the next block's bytes start.
  int64_t LastBlockEnd();
  void AppendToCache(int64_t StartIndex, std::span<const uint8_t> Bytes);

  std::string FFileNameRawData;
  bool FRawCreated = false;  // the side file was created since the last SyncWrites
  // Under cached updates: the bytes of the blocks added since the last ApplyUpdates, which
  // belong at FCacheStart in the side file.
  std::vector<uint8_t> FCache;
  int64_t FCacheStart = 0;
  // Size of FCache when the open transaction started (bytes are only appended meanwhile).
  size_t FRollbackSize = 0;
  size_t FSavepointSize = 0;  // FCache size at the savepoint
};

}  // namespace norvex

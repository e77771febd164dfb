// TContractStorage ("Storage"): storages offered by storage nodes and the files placed on them.
// Every node runs the same requests, so placement depends only on the ledger and the request.
#pragma once

#include <cstdint>
#include <vector>

#include "contracts/Contract.h"
#include "requests/StorageParams.h"

namespace norvex {

class TContractStorage : public TContract {
 public:
  using TContract::TContract;

  void DoTransaction() override;

  void AddStorage(const TDataStorage& Data);
  void ChangeStorage(const TDataChangeStorage& Data);
  void AddFile(const TDataFile& Data);
  void AddFileCategory(const TDataFileCategory& Data);

  // Part size in bytes of a file of FileSize bytes.
  static int64_t GetBlockSize(int64_t FileSize);

 private:
  void PayFee(const TDataFileCategory& Data);
  // Places part BlockIndex of file FileID on the storage when it has room; Last is the file's
  // newest location record and moves on to the new one.
  bool AddFileLocate(int64_t FileID, int64_t BlockSize, int64_t BlockIndex, int64_t StorageID,
                     int64_t& Last);
};

}  // namespace norvex

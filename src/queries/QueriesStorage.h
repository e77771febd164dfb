// Storage queries: the storages of the distributed storage with their size, use and end point,
// the stored files, where each part of a file lies and which parts a storage holds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "queries/StorageTypes.h"

namespace norvex {

class TBlockchain;

class TQueriesStorage {
 public:
  explicit TQueriesStorage(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // The first storage with this identity; the empty storage otherwise.
  queries::TStorage GetStorage(std::string_view Identity);
  // Every storage, deleted ones included, in chain order.
  std::vector<queries::TStorage> GetStorages();
  // The first file with this identity; 0 for none.
  int64_t GetFileID(std::string_view FileIdentity);
  // The file with the copies of its parts, oldest first.
  queries::TStorageFile GetStorageFile(int32_t FileID);
  queries::TFileItem GetFileItem(int32_t FileID);
  // The listed files of the account (AccountID 0: of every account); NFT files are left out.
  std::vector<queries::TFileItem> GetFiles(int32_t AccountID);
  // The parts the storage holds, the most recently placed first.
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t StorageID);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex

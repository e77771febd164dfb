// The local store of a storage node: the file parts it keeps, in two local chains and one raw
// data file in its storage data folder.
//
//   "storage-files"   one state record per stored file, naming its newest part record
//   "storage-blocks"  one record per stored part: its file, number and place in "storage"
//   "storage"         the parts' bytes back to back, preallocated by Allocate
//
// These chains belong to the node alone: never synchronised, discarded or reindexed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"

namespace norvex {

struct TBlockFileData {
  int64_t FileID;     // from a 32-bit value
  int64_t LastBlock;  // newest "storage-blocks" record of the file; 0 while none
};
static_assert(offsetof(TBlockFileData, LastBlock) == 8);
static_assert(sizeof(TBlockFileData) == 16);

struct TBlockFileBlocks {
  int64_t FileID;
  int64_t BlockID;    // the part's number within its file, from a 32-bit value
  int64_t FromBlock;  // the file's previous part record; 0 ends the list
  int64_t BinIndex;   // offset of the bytes in "storage"
  int64_t BlockSize;  // length of the part
};
static_assert(offsetof(TBlockFileBlocks, BlockID) == 8);
static_assert(offsetof(TBlockFileBlocks, FromBlock) == 16);
static_assert(offsetof(TBlockFileBlocks, BinIndex) == 24);
static_assert(offsetof(TBlockFileBlocks, BlockSize) == 32);
static_assert(sizeof(TBlockFileBlocks) == 40);

static_assert(offsetof(TDynamicBlock<TBlockFileData>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockFileData>) == 32);
static_assert(offsetof(TDataBlock<TBlockFileBlocks>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockFileBlocks>, TimeEvent) == 88);
static_assert(sizeof(TDataBlock<TBlockFileBlocks>) == 96);

// One stored part as the storage network names it.
struct TStorageBlock {
  int32_t FileId;
  int32_t BlockIndex;
  bool operator==(const TStorageBlock&) const = default;
};

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDynamicBlock<TBlockFileData>>;
extern template class TDynamicChain<TBlockFileData>;
extern template class TBaseChain<TDataBlock<TBlockFileBlocks>>;
extern template class TDataChain<TBlockFileBlocks>;

class TDistributedStorage {
 public:
  // Creates the folder (one level) when missing and opens both chains, creating their files.
  // Builds the lookup index from the chains.
  explicit TDistributedStorage(const std::string& dataPath);
  virtual ~TDistributedStorage();
  TDistributedStorage(const TDistributedStorage&) = delete;
  TDistributedStorage& operator=(const TDistributedStorage&) = delete;

  // Preallocates "storage" to sizeKb KiB in the background; nothing when the size is unchanged.
  void Allocate(int64_t sizeKb);
  // Deletes the three files; the store is empty afterwards and must be allocated again.
  void Delete();
  // Stores one part. A part already stored is left as it is. A part larger than the largest
  // part size of the network is refused.
  void Put(int32_t fileID, int32_t blockID, std::span<const uint8_t> data);
  // The part's bytes; empty when it is not stored or its bytes cannot all be read.
  std::vector<uint8_t> Get(int32_t fileID, int32_t blockID);
  // Every stored part, in storage order.
  std::vector<TStorageBlock> GetBlockDescriptors();
  // Bytes in use in "storage", in whole KiB.
  int64_t EngagedKb();

  const std::string& DataPath() const { return FDataPath; }

 private:
  int64_t WriteData(std::span<const uint8_t> data);
  bool ReadData(int64_t binIndex, int64_t blockSize, std::vector<uint8_t>& data) const;
  void BuildIndex();
  std::string RawFileName() const;

  struct TPartKey {
    int64_t FileID;
    int64_t BlockID;
    bool operator==(const TPartKey&) const = default;
  };
  struct TPartKeyHash {
    size_t operator()(const TPartKey& key) const noexcept {
      return std::hash<int64_t>()(key.FileID * 1000003 ^ key.BlockID);
    }
  };

  std::string FDataPath;
  int64_t FSizeKb = 0;
  std::unique_ptr<TDynamicChain<TBlockFileData>> FilesDataChain;
  std::unique_ptr<TDataChain<TBlockFileBlocks>> FilesBlocksChain;
  // FileID -> its "storage-files" record (the first one, as a scan would find it).
  std::unordered_map<int64_t, int64_t> FFileRecords;
  // (FileID, BlockID) -> its "storage-blocks" record.
  std::unordered_map<TPartKey, int64_t, TPartKeyHash> FPartRecords;
};

}  // namespace norvex

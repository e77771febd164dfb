// The files of the distributed storage: one record per file, one per copy of one part on one
// storage, and a local state record per file naming its newest copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "crypto/FixedStrings.h"
#include "crypto/HashValues.h"
#include "crypto/TextValues.h"

namespace norvex {

// Values of TBlockFile::FileCategory. 0..4 are the listed categories; 10..12 are the files of an
// NFT, which file listings leave out.
inline constexpr uint8_t FILE_CATEGORY_NONE = 0;
inline constexpr uint8_t FILE_CATEGORY_IMAGE = 1;
inline constexpr uint8_t FILE_CATEGORY_MUSIC = 2;
inline constexpr uint8_t FILE_CATEGORY_VIDEO = 3;
inline constexpr uint8_t FILE_CATEGORY_DOC = 4;
inline constexpr uint8_t FILE_CATEGORY_NFT_DATA = 10;
inline constexpr uint8_t FILE_CATEGORY_NFT_PROMO = 11;
inline constexpr uint8_t FILE_CATEGORY_NFT_COVER = 12;

// Part size of a file of the given size: 1024 up to 5120 bytes, 5120 up to 10240, 10240 up to
// 51200, 51200 beyond. The largest part any storage is asked to keep is kMaxFileBlockSize.
inline constexpr int64_t kMaxFileBlockSize = 51200;
constexpr int64_t GetFileBlockSize(int64_t fileSize) noexcept {
  if (fileSize > 51200) return 51200;
  if (fileSize > 10240) return 10240;
  if (fileSize > 5120) return 5120;
  return 1024;
}
// Number of parts, the last possibly short; a file of size 0 has none.
constexpr int64_t GetFileBlockCount(int64_t fileSize) noexcept {
  if (fileSize <= 0) return 0;
  const int64_t blockSize = GetFileBlockSize(fileSize);
  return fileSize / blockSize + (fileSize % blockSize != 0 ? 1 : 0);
}

struct TBlockFile {
  TIdentity Identity;
  int64_t OwnerID;
  TString<1025> FileName;
  TString<801> Description;
  uint8_t FileCategory;
  uint8_t Reserved[451];
  int64_t FileSize;
  int64_t BlockSize;  // GetFileBlockSize(FileSize)
  TFileHash FileHash;
};
static_assert(offsetof(TBlockFile, OwnerID) == 32);
static_assert(offsetof(TBlockFile, FileName) == 40);
static_assert(offsetof(TBlockFile, Description) == 2090);
static_assert(offsetof(TBlockFile, FileCategory) == 3692);
static_assert(offsetof(TBlockFile, Reserved) == 3693);
static_assert(offsetof(TBlockFile, FileSize) == 4144);
static_assert(offsetof(TBlockFile, BlockSize) == 4152);
static_assert(offsetof(TBlockFile, FileHash) == 4160);
static_assert(sizeof(TBlockFile) == 4192);

struct TBlockFileLocate {
  int64_t FileID;
  int64_t BlockIndex;  // part number, from 0
  int64_t StorageID;
  int64_t FromFileBlock;     // previous copy of the same file; 0 for its first
  int64_t FromStorageBlock;  // previous copy on the same storage; 0 for its first
  int64_t StorageUsedKb;     // the storage's used space once this copy is counted
};
static_assert(offsetof(TBlockFileLocate, BlockIndex) == 8);
static_assert(offsetof(TBlockFileLocate, StorageID) == 16);
static_assert(offsetof(TBlockFileLocate, FromFileBlock) == 24);
static_assert(offsetof(TBlockFileLocate, FromStorageBlock) == 32);
static_assert(offsetof(TBlockFileLocate, StorageUsedKb) == 40);
static_assert(sizeof(TBlockFileLocate) == 48);

struct TBlockFileState {
  int64_t LastLocate;  // newest "files-locate" record of the file; 0 for none
};
static_assert(sizeof(TBlockFileState) == 8);

static_assert(offsetof(TDataBlock<TBlockFile>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockFile>, TimeEvent) == 4240);
static_assert(sizeof(TDataBlock<TBlockFile>) == 4248);
static_assert(offsetof(TDataBlock<TBlockFileLocate>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockFileLocate>, TimeEvent) == 96);
static_assert(sizeof(TDataBlock<TBlockFileLocate>) == 104);
static_assert(offsetof(TDynamicBlock<TBlockFileState>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockFileState>) == 24);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockFile>>;
extern template class TDataChain<TBlockFile>;
extern template class TBaseChain<TDataBlock<TBlockFileLocate>>;
extern template class TDataChain<TBlockFileLocate>;
extern template class TBaseChain<TDynamicBlock<TBlockFileState>>;
extern template class TDynamicChain<TBlockFileState>;

// "files", chain ID 11.
class TFilesChain : public TDataChain<TBlockFile> {
 public:
  using TDataChain<TBlockFile>::TDataChain;
};

// "files-locate", chain ID 12.
class TFilesLocateChain : public TDataChain<TBlockFileLocate> {
 public:
  using TDataChain<TBlockFileLocate>::TDataChain;
};

// "files-state", local; record i belongs to file i.
class TFilesStateChain : public TDynamicChain<TBlockFileState> {
 public:
  using TDynamicChain<TBlockFileState>::TDynamicChain;
};

}  // namespace norvex

// The records the storage queries return: the shared storage types of the program.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex::queries {

// The stored category byte; other values occur (10 to 12 for the files of an NFT). The same
// numbers as the file chain's, which QueriesStorage.cpp checks.
using TFileCategory = uint8_t;
inline constexpr TFileCategory FILE_CATEGORY_NONE = 0;
inline constexpr TFileCategory FILE_CATEGORY_IMAGE = 1;
inline constexpr TFileCategory FILE_CATEGORY_MUSIC = 2;
inline constexpr TFileCategory FILE_CATEGORY_VIDEO = 3;
inline constexpr TFileCategory FILE_CATEGORY_DOC = 4;

struct TStorage {
  int32_t StorageID = 0;  // 0: not found
  std::string Identity;
  std::string StorageName;
  int64_t SizeKb = 0;
  int64_t UsedKb = 0;
  int32_t Flags = 0;  // kStorageActive, kStorageDisabled, kStorageDeleted
  std::string EndPoint;
  TDateTime CreationTime = 0;  // local time
  int64_t EngagedKb = 0;       // not kept in the ledger
  int64_t OwnerID = 0;
};

struct TFileItem {
  int32_t FileID = 0;
  std::string FileName;
  std::string LocalFilePath;  // filled by the application, never by the ledger
  std::string Description;
  int64_t FileSize = 0;
  TFileCategory FileCategory = FILE_CATEGORY_NONE;
  int32_t OwnerID = 0;
  TDateTime CreationTime = 0;  // local time
  std::string FileHash;        // 64 lower-case hex digits
};

// One placed copy of one part of a file.
struct TLocate {
  int32_t BlockIndex = 0;
  int32_t StorageID = 0;
  std::string EndPoint;
};

// One part held by a storage.
struct TStorageBlock {
  int32_t FileId = 0;
  int32_t BlockIndex = 0;
};

struct TStorageFile {
  int32_t FileID = 0;
  std::string Identity;
  std::string FileName;
  std::string Description;
  int64_t FileSize = 0;
  int64_t BlockSize = 0;
  std::string FileHash;
  int32_t OwnerID = 0;
  std::vector<TLocate> Locates;  // in the order they were written
  TDateTime CreationTime = 0;

  // Parts of the file, the last possibly short; 0 for a file without a part size.
  int64_t BlocksCount() const {
    if (BlockSize <= 0) return 0;
    return static_cast<int64_t>(
        std::ceil(static_cast<double>(FileSize) / static_cast<double>(BlockSize)));
  }
};

}  // namespace norvex::queries

// Parameter records of the distributed storage ("Storage") and of node updates ("Update").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

// "AddStorage", 4 fields. SizeKb takes whatever the integer reader leaves (5kb reads as 5).
struct TDataStorage {
  std::string Identity;
  std::string Name;
  std::string EndPoint;
  int64_t SizeKb = 0;
};

// "ChangeStorage", 3 fields, all read without acceptance check like TDataStorage.SizeKb.
struct TDataChangeStorage {
  int64_t StorageID = 0;
  int64_t SizeKb = 0;
  int32_t Flags = 0;
};

// "AddFile", 5 fields.
struct TDataFile {
  std::string Identity;
  std::string FileName;
  std::string Description;
  int64_t FileSize = 0;
  std::string FileHash;
};

// "AddFileCategory", 6 or 7 fields (with 6, FileCategory is 0 and field 6 is PayCategory).
struct TDataFileCategory {
  std::string Identity;
  std::string FileName;
  std::string Description;
  int64_t FileSize = 0;
  std::string FileHash;
  uint8_t FileCategory = 0;
  uint8_t PayCategory = 0;

  // Copies the five fields; both categories 0, no check.
  static TDataFileCategory FromFile(const TDataFile& File);
};

// "Update" "SetUpdate", 2 fields.
struct TDataUpdate {
  std::string NodeIdentity;
  std::string UpdatePath;
};

TDataStorage ParamsToDataStorage(std::string_view Params);
TDataChangeStorage ParamsToDataChangeStorage(std::string_view Params);
TDataFile ParamsToDataFile(std::string_view Params);
TDataFileCategory ParamsToDataFileCategory(std::string_view Params);
TDataUpdate ParamsToDataUpdate(std::string_view Params);

std::string DataStorageToParams(const TDataStorage& Data);
std::string DataChangeStorageToParams(const TDataChangeStorage& Data);
std::string DataFileToParams(const TDataFile& Data);
std::string DataFileCategoryToParams(const TDataFileCategory& Data);  // always 7 fields
std::string DataUpdateToParams(const TDataUpdate& Data);

}  // namespace norvex

// The storage network's packages: ids, the request header and the coded answer, as they travel
// (little-endian, in-memory layout, no length or version field).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace norvex {

inline constexpr int32_t kPackageStoreData = 600;     // client -> white, white -> gray
inline constexpr int32_t kPackageGrayHello = 650;     // gray -> white, once per connect
inline constexpr int32_t kPackageFindGray = 651;      // client -> white
inline constexpr int32_t kPackagePartData = 700;      // the part's bytes
inline constexpr int32_t kPackagePartNotFound = 701;  // a TDataResponse with Code 0
inline constexpr int32_t kPackageGrayFound = 750;     // answer to 651
inline constexpr int32_t kPackageRequestData = 800;   // header only
inline constexpr int32_t kPackageStoreResult = 900;   // a TDataResponse

struct TDataTransfer {
  int32_t Whom = 0;
  int32_t FromWhom = 0;
  int32_t IDFile = 0;
  int32_t IDPart = 0;
};
static_assert(sizeof(TDataTransfer) == 16);

struct TDataResponse {
  int32_t Whom = 0;
  int32_t FromWhom = 0;
  int32_t IDFile = 0;
  int32_t IDPart = 0;
  uint8_t Code = 0;
  uint8_t Padding[3] = {0, 0, 0};
};
static_assert(sizeof(TDataResponse) == 20);

// A record from the front of a payload; none when the payload is shorter than the record.
template <typename T>
std::optional<T> ReadRecord(std::span<const uint8_t> payload) {
  if (payload.size() < sizeof(T)) return std::nullopt;
  T record;
  std::memcpy(&record, payload.data(), sizeof(T));
  return record;
}

template <typename T>
std::vector<uint8_t> RecordBytes(const T& record) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

// The answer to a request: Whom and FromWhom exchanged, file and part copied.
TDataResponse ResponseTo(const TDataTransfer& request, uint8_t code);
// A 700: the request's header with Whom and FromWhom exchanged, then the bytes.
std::vector<uint8_t> PartDataPayload(const TDataTransfer& request, std::span<const uint8_t> data);

void StorageLog(std::string_view text) noexcept;
void UploadLog(std::string_view text) noexcept;
void DownloadLog(std::string_view text) noexcept;
void SyncLog(std::string_view text) noexcept;

}  // namespace norvex

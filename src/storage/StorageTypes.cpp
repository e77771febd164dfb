/*
 * Builds the answers to storage requests by turning the request's addressing round, and gives each
 * side of the storage code its own log channel.
 */
#include "storage/StorageTypes.h"

#include "lib/Log.h"

namespace norvex {

TDataResponse ResponseTo(const TDataTransfer& request, uint8_t code) {
  TDataResponse response;
  response.Whom = request.FromWhom;
  response.FromWhom = request.Whom;
  response.IDFile = request.IDFile;
  response.IDPart = request.IDPart;
  response.Code = code;
  return response;
}

std::vector<uint8_t> PartDataPayload(const TDataTransfer& request, std::span<const uint8_t> data) {
  TDataTransfer header = request;
  // Only the copy is changed, and IDFile and IDPart stay as asked, which SavePart of the
  // synchronization compares before storing. The header takes 16 bytes, so a part of 1000 bytes
  // gives a payload of 1016.
  std::swap(header.Whom, header.FromWhom);
  std::vector<uint8_t> payload = RecordBytes(header);
  payload.insert(payload.end(), data.begin(), data.end());
  return payload;
}

void StorageLog(std::string_view text) noexcept {
  Log("storage", text);
}
void UploadLog(std::string_view text) noexcept {
  Log("upload", text);
}
void DownloadLog(std::string_view text) noexcept {
  Log("download", text);
}
void SyncLog(std::string_view text) noexcept {
  Log("sync", text);
}

}  // namespace norvex

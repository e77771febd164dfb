/*
 * Forwards the storage interface's calls unchanged to the ledger's queries, and decides from a
 * file's ledger record whether one of its parts belongs on a given storage.
 */
#include "storage/StorageQueries.h"

#include <algorithm>

#include "queries/QueriesStorage.h"

namespace norvex {

queries::TStorage TLedgerStorageQueries::GetStorage(const std::string& identity) {
  return FQueries.GetStorage(identity);
}
std::vector<queries::TStorage> TLedgerStorageQueries::GetStorages() {
  return FQueries.GetStorages();
}
int64_t TLedgerStorageQueries::GetFileID(const std::string& fileIdentity) {
  return FQueries.GetFileID(fileIdentity);
}
queries::TStorageFile TLedgerStorageQueries::GetStorageFile(int32_t fileID) {
  return FQueries.GetStorageFile(fileID);
}
std::vector<queries::TStorageBlock> TLedgerStorageQueries::GetStorageBlocks(int32_t storageID) {
  return FQueries.GetStorageBlocks(storageID);
}

bool PartAssignedTo(IStorageQueries& queries, int32_t storageID, int32_t fileID, int32_t partID,
                    size_t partSize) {
  queries::TStorageFile file;
  try {
    file = queries.GetStorageFile(fileID);
  } catch (const std::exception&) {
    // A failed query gives the same answer as an unknown file, so a caller cannot tell the two
    // apart.
    return false;
  }
  return PartAssignedTo(file, storageID, fileID, partID, partSize);
}

bool PartAssignedTo(const queries::TStorageFile& file, int32_t storageID, int32_t fileID,
                    int32_t partID, size_t partSize) {
  if (file.FileID != fileID || file.BlockSize <= 0) return false;
  // The length must be exact: with a BlockSize of 1000, a part of 999 bytes is refused. A shorter
  // last part therefore has to come padded to the full block, as the upload client's Send does.
  if (static_cast<int64_t>(partSize) != file.BlockSize) return false;
  return std::any_of(file.Locates.begin(), file.Locates.end(), [&](const queries::TLocate& l) {
    return l.StorageID == storageID && l.BlockIndex == partID;
  });
}

}  // namespace norvex

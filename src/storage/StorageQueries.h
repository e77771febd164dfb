// What the storage nodes and clients read of the ledger, behind a small interface so the nodes
// can be driven by a ledger of their own in tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"

namespace norvex {

class TQueriesStorage;

class IStorageQueries {
 public:
  virtual ~IStorageQueries() = default;
  virtual queries::TStorage GetStorage(const std::string& identity) = 0;
  virtual std::vector<queries::TStorage> GetStorages() = 0;
  virtual int64_t GetFileID(const std::string& fileIdentity) = 0;
  // Raises for a file the ledger does not know.
  virtual queries::TStorageFile GetStorageFile(int32_t fileID) = 0;
  virtual std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t storageID) = 0;
};

// The ledger's own storage queries.
class TLedgerStorageQueries : public IStorageQueries {
 public:
  explicit TLedgerStorageQueries(TQueriesStorage& queries) : FQueries(queries) {}
  queries::TStorage GetStorage(const std::string& identity) override;
  std::vector<queries::TStorage> GetStorages() override;
  int64_t GetFileID(const std::string& fileIdentity) override;
  queries::TStorageFile GetStorageFile(int32_t fileID) override;
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t storageID) override;

 private:
  TQueriesStorage& FQueries;
};

// Whether the ledger places this part of this file on this storage, the part being one block
// of the file long. A file the ledger does not know places nothing.
bool PartAssignedTo(IStorageQueries& queries, int32_t storageID, int32_t fileID, int32_t partID,
                    size_t partSize);
// The same against a record already read; also false when the record is of another file.
bool PartAssignedTo(const queries::TStorageFile& file, int32_t storageID, int32_t fileID,
                    int32_t partID, size_t partSize);

}  // namespace norvex

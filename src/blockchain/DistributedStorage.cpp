/*
 * Keeps file parts as bytes in one raw file, with two chains recording which parts exist and where
 * they lie. Storing a part appends its bytes, then its part record, then points the file's record
 * at that part; reading goes from the part map to the part record to the raw bytes. Both maps are
 * rebuilt from the chains at construction and extended with every record added. Allocate has to
 * create the raw file before a new part can be stored.
 */
#include "blockchain/DistributedStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "blockchain/FileChains.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Bounds the records fetched per step: 4096 records of 96 bytes are 384 KiB.
constexpr int64_t kDescriptorBatch = 4096;

// The default argument reads errno at the moment of the call, so nothing that may change errno
// should come between the failure and this call.
[[noreturn]] void RaiseFileError(const char* what, const std::string& fileName, int error = errno) {
  ThrowFileError(what, fileName, error);
}

}  // namespace

TDistributedStorage::TDistributedStorage(const std::string& dataPath) : FDataPath(dataPath) {
  ::mkdir(FDataPath.c_str(), 0755);  // one level; a failure shows at the chains' creation
  FilesDataChain = std::make_unique<TDynamicChain<TBlockFileData>>(
      TFolder::Combine(FDataPath, "storage-files"), false);
  FilesBlocksChain = std::make_unique<TDataChain<TBlockFileBlocks>>(
      TFolder::Combine(FDataPath, "storage-blocks"), false);
  BuildIndex();
}

TDistributedStorage::~TDistributedStorage() = default;

std::string TDistributedStorage::RawFileName() const {
  return TFolder::Combine(FDataPath, "storage");
}

void TDistributedStorage::BuildIndex() {
  FFileRecords.clear();
  FPartRecords.clear();
  // Record 0 describes no file and is skipped. For a duplicate FileID, emplace keeps the earlier
  // record.
  for (const TDynamicBlock<TBlockFileData>& block : *FilesDataChain)
    if (block.ID != 0) FFileRecords.emplace(block.Data.FileID, block.ID);
  for (const TDataBlock<TBlockFileBlocks>& block : *FilesBlocksChain)
    if (block.ID != 0)
      FPartRecords.emplace(TPartKey{block.Data.FileID, block.Data.BlockID}, block.ID);
}

void TDistributedStorage::Allocate(int64_t sizeKb) {
  if (sizeKb == FSizeKb) return;
  FSizeKb = sizeKb;
  // A negative size becomes 0 before the unsigned cast, which would otherwise turn it into a huge
  // number.
  FileAllocateAsync(RawFileName(), static_cast<uint64_t>(std::max<int64_t>(sizeKb, 0)));
}

void TDistributedStorage::Delete() {
  ::unlink(FilesDataChain->ChainFileName().c_str());
  ::unlink(FilesBlocksChain->ChainFileName().c_str());
  ::unlink(RawFileName().c_str());
  FFileRecords.clear();
  FPartRecords.clear();
  FSizeKb = 0;  // the raw file is gone: the next Allocate must create it again
}

void TDistributedStorage::Put(int32_t fileID, int32_t blockID, std::span<const uint8_t> data) {
  Require(data.size() <= static_cast<size_t>(kMaxFileBlockSize), "storage block too large");
  auto filesOpen = FilesDataChain->OpenDefer();  // one opening of each file for the whole Put
  auto blocksOpen = FilesBlocksChain->OpenDefer();

  TDynamicBlock<TBlockFileData> fileRecord;
  if (auto found = FFileRecords.find(fileID); found != FFileRecords.end()) {
    fileRecord = FilesDataChain->Get(found->second);
  } else {
    fileRecord = FilesDataChain->NewBlock();
    fileRecord.Status = 1;
    fileRecord.Data.FileID = fileID;
    fileRecord.Data.LastBlock = 0;
    FilesDataChain->Add(fileRecord);
    FFileRecords.emplace(fileID, fileRecord.ID);
  }

  // Returning before WriteData means a repeated part takes no further space in the raw file.
  if (FPartRecords.contains(TPartKey{fileID, blockID})) return;

  TDataBlock<TBlockFileBlocks> part = FilesBlocksChain->NewBlock();
  part.Status = 1;
  part.Data.FileID = fileID;
  part.Data.BlockID = blockID;
  // Links the file's parts backwards: if its parts are records 1 and 4, LastBlock is 4, record 4
  // names 1 and record 1 names 0.
  part.Data.FromBlock = fileRecord.Data.LastBlock;
  // The bytes go first: if writing throws, no part record refers to them and the next write starts
  // at the same position.
  part.Data.BinIndex = WriteData(data);
  part.Data.BlockSize = static_cast<int64_t>(data.size());
  FilesBlocksChain->Add(part);
  FPartRecords.emplace(TPartKey{fileID, blockID}, part.ID);

  // Possible only now, as part.ID is assigned when the part is added.
  fileRecord.Data.LastBlock = part.ID;
  FilesDataChain->Update(fileRecord.ID, fileRecord);
}

std::vector<uint8_t> TDistributedStorage::Get(int32_t fileID, int32_t blockID) {
  std::vector<uint8_t> data;
  auto found = FPartRecords.find(TPartKey{fileID, blockID});
  if (found == FPartRecords.end()) return data;
  const TDataBlock<TBlockFileBlocks> part = FilesBlocksChain->Get(found->second);
  // ReadData may have resized the buffer before failing, so it is emptied to report a miss.
  if (!ReadData(part.Data.BinIndex, part.Data.BlockSize, data)) data.clear();
  return data;
}

std::vector<TStorageBlock> TDistributedStorage::GetBlockDescriptors() {
  std::vector<TStorageBlock> result;
  const int64_t count = FilesBlocksChain->GetCount();
  for (int64_t start = 0; start < count; start += kDescriptorBatch) {
    // The range end is inclusive: 5000 records are read as 0 to 4095, then 4096 to 4999.
    const int64_t end = std::min(start + kDescriptorBatch, count) - 1;
    for (const TDataBlock<TBlockFileBlocks>& block : FilesBlocksChain->GetRange(start, end))
      if (block.ID != 0)
        result.push_back(
            {static_cast<int32_t>(block.Data.FileID), static_cast<int32_t>(block.Data.BlockID)});
  }
  return result;
}

int64_t TDistributedStorage::EngagedKb() {
  const TDataBlock<TBlockFileBlocks> last = FilesBlocksChain->Get(FilesBlocksChain->GetCount() - 1);
  // Division rounds down, so 1535 bytes count as 1 KiB.
  return (last.Data.BinIndex + last.Data.BlockSize) / 1024;
}

int64_t TDistributedStorage::WriteData(std::span<const uint8_t> data) {
  const TDataBlock<TBlockFileBlocks> last = FilesBlocksChain->Get(FilesBlocksChain->GetCount() - 1);
  // The newest part marks the end of the used space: offset 4096 with size 1000 gives 5096. With
  // only the zero record present, writing starts at 0.
  const int64_t position = last.Data.BinIndex + last.Data.BlockSize;
  const std::string fileName = RawFileName();
  TFileDescriptor fd(::open(fileName.c_str(), O_WRONLY | O_CLOEXEC));  // Allocate creates it
  if (fd.Get() < 0) RaiseFileError("Cannot open file", fileName);
  const TIoResult written = WriteAllAt(fd.Get(), data.data(), data.size(), position);
  // A short write that carries no error code is reported as a full disk.
  if (written.Done < data.size())
    RaiseFileError("Cannot write file", fileName, written.Error != 0 ? written.Error : ENOSPC);
  return position;
}

bool TDistributedStorage::ReadData(int64_t binIndex, int64_t blockSize,
                                   std::vector<uint8_t>& data) const {
  // Checked before the resize below, so a bad length in a record cannot cause an oversized
  // allocation.
  if (binIndex < 0 || blockSize < 0 || blockSize > kMaxFileBlockSize) return false;
  const std::string fileName = RawFileName();
  TFileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return false;
  data.resize(static_cast<size_t>(blockSize));
  // A short read is a part we do not have, never zeros.
  return ReadAllAt(fd.Get(), data.data(), data.size(), binIndex).Done == data.size();
}

}  // namespace norvex

/*
 * Keeps signed requests as fixed-size blocks in the base chain and their variable-length bytes in
 * a side file, with each write path placing the bytes first and the block after. A caller runs
 * SaveRequestSign or SaveRawTransaction and then adds the block; LastBlockEnd derives the next
 * offset from the last block, so bytes whose block never arrived are overwritten or cut by the
 * next write. Under cached updates the bytes wait in FCache until ApplyUpdates, and the
 * transaction and savepoint overrides trim it in step with the base class. WriteTo and ReadFrom
 * carry the same pairs through a stream.
 */
#include "blockchain/RawTransactionChain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "blockchain/ChainFile.h"
#include "lib/FileEnv.h"
#include "lib/Log.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Request bytes are read from a stream in pieces of at most this size, so a length that the
// stream does not back costs no more memory than the bytes that really arrive.
constexpr size_t kStreamChunk = 1 << 20;

// The side file, open for one operation.
class TRawFile {
 public:
  // Opens without O_CREAT first, so that a file made here can be told from one that was already
  // there.
  explicit TRawFile(const std::string& FileName)
      : FPath(FileName),
        FName(std::filesystem::path(FileName).filename().string()),
        FFd(FileEnv().Open(FileName, O_RDWR | O_CLOEXEC, 0644)) {
    if (!FFd.Valid() && errno == ENOENT) {
      FFd = TFileDescriptor(FileEnv().Open(FileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644));
      FCreated = FFd.Valid();
    }
    if (!FFd.Valid()) Fail("Cannot open file", errno);
  }

  // The name may be new: its folder is to be synced.
  bool Created() const { return FCreated; }

  int64_t Size() const {
    struct stat st {};
    if (::fstat(FFd.Get(), &st) != 0) Fail("Cannot read file", errno);
    return static_cast<int64_t>(st.st_size);
  }

  // Exactly Count bytes at Offset, or EInOutError.
  void ReadAt(int64_t Offset, uint8_t* Buffer, size_t Count) const {
    const TIoResult read = ReadAllAt(FFd.Get(), Buffer, Count, Offset);
    if (read.Error != 0) Fail("Cannot read file", read.Error);
    if (read.Done < Count) throw EInOutError("Read beyond end of file \"" + FName + "\"", FPath);
  }

  void WriteAt(int64_t Offset, std::span<const uint8_t> Bytes) const {
    const TIoResult written = WriteAllAt(FFd.Get(), Bytes.data(), Bytes.size(), Offset);
    if (written.Done < Bytes.size()) Fail("Disk full", written.Error != 0 ? written.Error : ENOSPC);
  }

  void SetSize(int64_t Size) const {
    if (FileEnv().Truncate(FFd.Get(), static_cast<off_t>(Size)) != 0)
      Fail("Cannot write file", errno);
  }

  void Sync() const {
    if (FileEnv().Sync(FFd.Get()) != 0) Fail("Cannot write file", errno);
  }

 private:
  [[noreturn]] void Fail(const char* What, int Error) const {
    throw EInOutError(Format("%s \"%s\": %s", What, FName.c_str(), ErrnoText(Error).c_str()), FPath,
                      Error);
  }

  std::string FPath;
  std::string FName;
  TFileDescriptor FFd;
  bool FCreated = false;
};

// Appends exactly Count bytes of the stream to Bytes (EStreamError when it ends first).
void ReadStreamBytes(std::istream& Stream, int64_t Count, std::vector<uint8_t>& Bytes) {
  while (Count > 0) {
    const size_t piece = static_cast<size_t>(std::min<int64_t>(Count, kStreamChunk));
    const size_t at = Bytes.size();
    Bytes.resize(at + piece);
    StreamReadBuffer(Stream, Bytes.data() + at, piece);
    Count -= static_cast<int64_t>(piece);
  }
}

// Reads and drops Count bytes, which leaves the stream at the next index; a stream that ends early
// still raises EStreamError.
void SkipStreamBytes(std::istream& Stream, int64_t Count) {
  std::vector<uint8_t> scratch;
  while (Count > 0) {
    scratch.clear();
    const int64_t piece = std::min<int64_t>(Count, kStreamChunk);
    ReadStreamBytes(Stream, piece, scratch);
    Count -= piece;
  }
}

}  // namespace

TRawTransactionChain::TRawTransactionChain(const std::string& FileName, bool ALightMode)
    : TBase(FileName, ALightMode), FFileNameRawData(FileName + "-data") {}

// With a last block at StartIndex 300 and LenRawTx 120, the next bytes start at 420.
int64_t TRawTransactionChain::LastBlockEnd() {
  const TBlock last = GetLastBlock();
  return last.Data.StartIndex + last.Data.LenRawTx;
}

// With FCacheStart 1000, 80 cached bytes and StartIndex 1050, the cache is cut to 50 bytes before
// the new ones go in. A StartIndex below FCacheStart restarts the cache there.
void TRawTransactionChain::AppendToCache(int64_t StartIndex, std::span<const uint8_t> Bytes) {
  // The cache holds the bytes of the cached blocks; bytes saved for a block that was never
  // added lie past the last block's end and are dropped here.
  if (FCache.empty() || StartIndex < FCacheStart) {
    FCache.clear();
    FCacheStart = StartIndex;
  } else {
    FCache.resize(static_cast<size_t>(StartIndex - FCacheStart));
  }
  FCache.insert(FCache.end(), Bytes.begin(), Bytes.end());
}

// The offset comes from the last block, not from the side file's size, so two saves without an
// added block between them use the same offset and the second replaces the first.
void TRawTransactionChain::SaveRawTransaction(TBlockRawTransaction& Block,
                                              std::span<const uint8_t> Bytes) {
  Block.HashRawTx = TBlockHash::Create(Bytes);
  Block.LenRawTx = static_cast<int64_t>(Bytes.size());
  Block.StartIndex = LastBlockEnd();
  if (FCachedUpdates) {
    AppendToCache(Block.StartIndex, Bytes);
    return;
  }
  TRawFile file(FFileNameRawData);
  FRawCreated = FRawCreated || file.Created();
  file.WriteAt(Block.StartIndex, Bytes);
  // Cuts what a longer, never added request left behind: 200 bytes at offset 1000 leave a file of
  // 1200 bytes, even if it held 1500.
  file.SetSize(Block.StartIndex + Block.LenRawTx);
  // Flushed before the caller adds the block, so that the chain does not reach the disk ahead of
  // the bytes it names.
  file.Sync();
}

void TRawTransactionChain::SaveRequestSign(TBlockRawTransaction& Block,
                                           const TRequestSign& RequestSign) {
  Block.AccountID = RequestSign.AccountID;
  SaveRawTransaction(Block, RequestSign.ToBytes());
}

TRequestSign TRawTransactionChain::GetRequestSign(int64_t Index) {
  const std::vector<uint8_t> bytes = GetRawTransaction(Index);
  return bytes.empty() ? TRequestSign{} : TRequestSign::FromBytes(bytes);
}

std::vector<uint8_t> TRawTransactionChain::GetRawTransaction(int64_t Index) {
  const TBlock block = Get(Index);
  std::vector<uint8_t> bytes;
  if (block.Data.LenRawTx <= 0) return bytes;
  TRawFile file(FFileNameRawData);
  FRawCreated = FRawCreated || file.Created();
  // Checked before allocating: the length comes from a record, not from the file.
  if (block.Data.StartIndex < 0 || block.Data.LenRawTx > file.Size() - block.Data.StartIndex)
    throw EInOutError("Read beyond end of file \"" +
                          std::filesystem::path(FFileNameRawData).filename().string() + "\"",
                      FFileNameRawData);
  bytes.resize(static_cast<size_t>(block.Data.LenRawTx));
  file.ReadAt(block.Data.StartIndex, bytes.data(), bytes.size());
  return bytes;
}

void TRawTransactionChain::SetCachedUpdates(bool Value) {
  // Only a real change of mode drops the cached bytes; setting the same value again keeps them.
  if (Value != FCachedUpdates) {
    FCache.clear();
    FCacheStart = 0;
    FRollbackSize = 0;
  }
  TBase::SetCachedUpdates(Value);
}

void TRawTransactionChain::ApplyUpdates() {
  CheckCachedUpdates();
  Require(!InTransaction(), "transaction started");
  // A side file that cannot be written keeps the bytes and the blocks for another attempt; once
  // the chain file is reached, leaving and re-entering the mode drops both together.
  if (!FCache.empty()) {
    // With FCacheStart 1000, 450 cached bytes and a last block ending at 1300, owned is 300 and
    // the last 150 bytes are cut.
    const int64_t owned = LastBlockEnd() - FCacheStart;  // not the bytes of a block never added
    if (owned >= 0 && owned < std::ssize(FCache)) FCache.resize(static_cast<size_t>(owned));
    TRawFile file(FFileNameRawData);
    FRawCreated = FRawCreated || file.Created();
    file.WriteAt(FCacheStart, FCache);
    file.SetSize(FCacheStart + std::ssize(FCache));
    file.Sync();
  }
  TBase::ApplyUpdates();
}

bool TRawTransactionChain::SyncWrites() {
  const bool created = TBase::SyncWrites();
  // The exchange stands left of the || so that FRawCreated is cleared even when the base already
  // reports a new file; the other order would report it again next time.
  return std::exchange(FRawCreated, false) || created;
}

void TRawTransactionChain::StartTransaction() {
  TBase::StartTransaction();
  FRollbackSize = FCache.size();
}

void TRawTransactionChain::CommitTransaction() {
  TBase::CommitTransaction();
  FRollbackSize = 0;
}

void TRawTransactionChain::RollbackTransaction() {
  TBase::RollbackTransaction();
  // The min keeps resize from growing the cache with zeros when it is now shorter than at the
  // start, which can happen when AppendToCache cuts bytes that no block owns.
  FCache.resize(std::min(FCache.size(), FRollbackSize));
  FRollbackSize = 0;
}

void TRawTransactionChain::SetSavepoint() {
  TBase::SetSavepoint();
  FSavepointSize = FCache.size();
}

void TRawTransactionChain::RollbackToSavepoint() {
  TBase::RollbackToSavepoint();
  // The recorded size stays, so a later rollback to the same savepoint cuts to the same length.
  FCache.resize(std::min(FCache.size(), FSavepointSize));
}

void TRawTransactionChain::WriteTo(std::ostream& Stream) {
  RangeStartToEnumerationStartIndex();
  RangeEndToEnumerationEndIndex();
  auto guard = OpenDefer();
  const int64_t count = GetCount();
  if (FEnumerationEndIndex > count) {
    // Out of range: the generic writer logs and panics; it writes nothing either way.
    TBase::WriteTo(Stream);
    return;
  }
  auto [next, last] = TakeEnumerationBounds();
  if (next > last) {
    // An empty range still sends the end mark, which ReadFrom needs to know that the section is
    // over.
    StreamWriteInt64(Stream, kStreamEndMark);
    return;
  }
  TRawFile file(FFileNameRawData);
  FRawCreated = FRawCreated || file.Created();
  const int64_t fileSize = file.Size();
  std::vector<TBlock> blocks;
  std::vector<int64_t> indexes;
  std::vector<uint8_t> bytes;
  while (ReadBatch(next, last, kLargeBatch, blocks, indexes)) {
    for (size_t k = 0; k < blocks.size(); ++k) {
      const TBlockRawTransaction& data = blocks[k].Data;
      const int64_t length = std::max<int64_t>(data.LenRawTx, 0);
      // Compared by subtraction, since StartIndex + length could overflow with a damaged record:
      // at file size 1000 and StartIndex 900, a length of 150 exceeds the 100 bytes left.
      if (length > 0 && (data.StartIndex < 0 || length > fileSize - data.StartIndex))
        throw EInOutError("Read beyond end of file \"" +
                              std::filesystem::path(FFileNameRawData).filename().string() + "\"",
                          FFileNameRawData);
      const size_t at = bytes.size();
      // Each record is the 8-byte index, the 112-byte block and its bytes: a request of 200 bytes
      // takes 320 bytes in the stream.
      bytes.resize(at + sizeof(int64_t) + sizeof(TBlock) + static_cast<size_t>(length));
      std::memcpy(bytes.data() + at, &indexes[k], sizeof(int64_t));
      std::memcpy(bytes.data() + at + sizeof(int64_t), &blocks[k], sizeof(TBlock));
      if (length > 0)
        file.ReadAt(data.StartIndex, bytes.data() + at + sizeof(int64_t) + sizeof(TBlock),
                    static_cast<size_t>(length));
      // Records gather until the buffer reaches 1 MiB, so an error raised later can come after
      // part of the section has gone out.
      if (bytes.size() >= kStreamChunk) {
        StreamWriteBuffer(Stream, bytes.data(), bytes.size());
        bytes.clear();
      }
    }
  }
  StreamWriteBuffer(Stream, bytes.data(), bytes.size());
  StreamWriteInt64(Stream, kStreamEndMark);
}

void TRawTransactionChain::ReadFrom(std::istream& Stream) {
  int64_t index = StreamReadInt64(Stream);
  if (FLightMode) {
    while (index != kStreamEndMark) {
      TBlock block;
      StreamReadBuffer(Stream, &block, sizeof block);
      if (block.Data.LenRawTx < 0) throw EStreamError(FDataName + " wrong raw transaction length");
      SkipStreamBytes(Stream, block.Data.LenRawTx);
      index = StreamReadInt64(Stream);
      if (FOnUpdateBlock) FOnUpdateBlock(*this, block);
    }
    return;
  }
  if (index == kStreamEndMark) return;

  auto guard = OpenDefer();
  const int64_t first = GetCount();
  const int64_t firstStart = LastBlockEnd();
  // The values expected, end and link describe the chain as it would stand after the blocks taken
  // so far, so each new block is checked against the last one received, not against the file.
  int64_t expected = first;
  int64_t end = firstStart;
  TBlockHash link = HashOf(first - 1);
  std::vector<TBlock> received;
  std::vector<uint8_t> bytes;
  while (index != kStreamEndMark) {
    TBlock block;
    StreamReadBuffer(Stream, &block, sizeof block);
    const int64_t length = block.Data.LenRawTx;
    if (length < 0) throw EStreamError(FDataName + " wrong raw transaction length");
    // Skips blocks already held and blocks after a gap, without checking their links or hashes:
    // with 10 blocks here and indexes 8 to 11 in the stream, 8 and 9 are skipped, 10 and 11 taken.
    if (index != expected) {
      SkipStreamBytes(Stream, length);
    } else {
      if (block.ID != index) throw EStreamError(FDataName + " wrong block index");
      if (!(block.PreviousHash == link)) throw EStreamError(FDataName + " wrong previous hash");
      // The bytes must follow the previous block's: never over bytes an earlier block owns.
      if (block.Data.StartIndex != end)
        throw EStreamError(FDataName + " wrong raw transaction offset");
      const size_t at = bytes.size();
      ReadStreamBytes(Stream, length, bytes);
      // Built after the read, because growing bytes may move its buffer and leave an earlier span
      // dangling.
      const std::span<const uint8_t> own(bytes.data() + at, static_cast<size_t>(length));
      if (!(TBlockHash::Create(own) == block.Data.HashRawTx))
        throw EStreamError(FDataName + " wrong raw transaction hash");
      end += length;
      link = block.GetHash();
      received.push_back(block);
      ++expected;
    }
    index = StreamReadInt64(Stream);
  }
  if (received.empty()) return;

  if (FCachedUpdates) {
    AppendToCache(firstStart, bytes);
    for (const TBlock& block : received) Cache.Append(block);
  } else {
    {
      TRawFile file(FFileNameRawData);
      FRawCreated = FRawCreated || file.Created();
      if (file.Size() != firstStart) {
        file.SetSize(firstStart);
        // The size the file has now, read back: the cut is what the line reports.
        Log("rawtx",
            Format("RawStream.Size = %lld Block.Data.StartIndex =%lld",
                   static_cast<long long>(file.Size()), static_cast<long long>(firstStart)));
      }
      file.WriteAt(firstStart, bytes);
      file.Sync();
    }
    // The received blocks are consecutive from first, so one write at its position stores them
    // all.
    F->Seek(IndexToPosition(first));
    F->Write(received.data(), static_cast<int64_t>(received.size()));
  }
  InvalidateReaders();
}

}  // namespace norvex

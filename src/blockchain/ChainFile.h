// Files of fixed-size records: no header, no trailer, record i at byte i * RecordSize.
//
// The record count is the file size divided by the record size; the bytes of an incomplete
// last record are not counted. Sizes, offsets and byte counts are 64-bit throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {

// The abstract file of records. Used by one chain, one thread at a time.
class TChainFile {
 public:
  TChainFile(std::string FileName, int64_t RecordSize);
  virtual ~TChainFile() = default;
  TChainFile(const TChainFile&) = delete;
  TChainFile& operator=(const TChainFile&) = delete;

  const std::string& FileName() const noexcept { return FFileName; }
  int64_t RecordSize() const noexcept { return FSizeT; }
  // The file exists (symbolic links followed). Needs no open file.
  bool Exists() const;

  // Creates the file or cuts it to length 0, opened for reading and writing at position 0.
  virtual void Rewrite() = 0;
  // Opens the existing file for reading and writing, exclusively, at position 0.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const noexcept = 0;
  // Cuts the file at the current position.
  virtual void Truncate() = 0;
  // Moves to the start of record Index.
  virtual void Seek(int64_t Index) = 0;
  // Reads Count records at the position into Block and advances; fewer bytes than asked raise
  // "Read beyond end of file" (the bytes read stay in the buffer).
  virtual void Read(void* Block, int64_t Count) = 0;
  // Reads Count records from record Position on without moving the position; safe to call from
  // several threads at once.
  virtual void ReadAt(int64_t Position, void* Block, int64_t Count) const = 0;
  // Writes Count records at the position (overwriting or extending) and advances.
  virtual void Write(const void* Blocks, int64_t Count) = 0;
  // Whole records in the file.
  virtual int64_t Count() const = 0;

  // Whether the file may have changed since the last call; a file that does not track its
  // changes always answers yes.
  virtual bool TakeWritten() noexcept { return true; }
  // Its data and size reach the disk (fdatasync), open or not.
  virtual void Sync();

 protected:
  // The file's name without its folder, between double quotes, for messages.
  std::string QuotedName() const;

  std::string FFileName;
  int64_t FSizeT;
};

// The chain file over a POSIX descriptor (pread/pwrite at a tracked position). The descriptor
// is held with an exclusive flock so a second opening of the same file fails.
class TChainFile64 final : public TChainFile {
 public:
  using TChainFile::TChainFile;

  // A reader (a light-mode ledger, perhaps over a full node's folder) opens without the lock:
  // it never writes what it opened, and any lock of its own would make the writer's next
  // opening fail. Creating the file still takes the lock.
  void SetReader(bool reader) noexcept { FReader = reader; }

  void Rewrite() override;
  void Open() override;
  void Close() override;
  bool IsOpen() const noexcept override { return FFd.Valid(); }
  void Truncate() override;
  void Seek(int64_t Index) override;
  void Read(void* Block, int64_t Count) override;
  void ReadAt(int64_t Position, void* Block, int64_t Count) const override;
  void Write(const void* Blocks, int64_t Count) override;
  int64_t Count() const override;
  bool TakeWritten() noexcept override { return std::exchange(FWritten, false); }
  void Sync() override;

 private:
  void OpenWith(int flags);
  void RequireOpen() const;
  int64_t ByteCount(int64_t Count) const;
  // Reads Size bytes at Offset; returns how many the file had.
  int64_t ReadBytes(int64_t Offset, uint8_t* Out, int64_t Size) const;

  TFileDescriptor FFd;
  int64_t FPosition = 0;  // bytes from the start
  int64_t FSize = 0;      // bytes; kept current by every write, the descriptor is exclusive
  bool FWritten = false;  // changed since TakeWritten; survives a close
  bool FReader = false;
};

}  // namespace norvex

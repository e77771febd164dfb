/*
 * Counts opens so that the file is open only while someone needs it: the first OpenChain opens it
 * and the last CloseChain closes it. The constructor creates a file that does not exist yet and
 * leaves it closed. The other methods keep two pairs of indexes: a range that grows by inclusion,
 * and the bounds of the next enumeration, which go back to 0 once taken.
 */
#include "blockchain/BaseChain.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "lib/Log.h"
#include "lib/Types.h"

namespace norvex {
namespace {

std::unique_ptr<TChainFile> ChainFileOf(const std::string& FileName, int64_t BlockSize,
                                        bool LightMode) {
  auto file = std::make_unique<TChainFile64>(FileName, BlockSize);
  file->SetReader(LightMode);
  return file;
}

}  // namespace

TBaseChainCore::TBaseChainCore(const std::string& FileName, bool ALightMode, int64_t BlockSize)
    : TChain(FileName, ALightMode), F(ChainFileOf(FileName, BlockSize, ALightMode)) {
  if (F->Exists()) return;
  F->Rewrite();
  FCreated = true;
  // Rewrite opened the file without OpenChain, so the count is set by hand; CloseChain below
  // brings it back to 0 and closes the file.
  FOpenCount = 1;
  try {
    // Record 0 is all zero bytes.
    const std::vector<uint8_t> genesis(static_cast<size_t>(BlockSize), 0);
    F->Write(genesis.data(), 1);
  } catch (...) {
    // A file without its record 0 would read as a broken chain from then on.
    F->Close();
    std::remove(FileName.c_str());
    throw;
  }
  CloseChain();
}

void TBaseChainCore::OpenChain() {
  if (FOpenCount == 0) {
    try {
      OpenChainFile();
    } catch (...) {
      CloseChainFile();  // a derived chain may fail after the file itself opened
      throw;
    }
  }
  ++FOpenCount;
  // The hold is one extra open: the first caller raises the count to 2, its close leaves 1, and
  // the file stays open until SetHoldOpen gives the hold back.
  if (FHoldOpen && !FHeld) {
    FHeld = true;
    ++FOpenCount;
  }
}

void TBaseChainCore::CloseChain() noexcept {
  if (FOpenCount > 0 && --FOpenCount == 0) CloseChainFile();
}

bool TBaseChainCore::SyncWrites() {
  // The file remembers its changes across closes; a closed one is synced by name.
  FUnsynced = F->TakeWritten() || FUnsynced;
  if (FUnsynced) {
    F->Sync();
    // Not reached when Sync throws, so the flag stays set and the next call syncs again.
    FUnsynced = false;
  }
  return std::exchange(FCreated, false);
}

void TBaseChainCore::SetHoldOpen(bool Value) noexcept {
  FHoldOpen = Value;
  if (FHeld) {
    FHeld = false;
    CloseChain();
  }
}

void TBaseChainCore::OpenChainFile() {
  F->Open();
}

void TBaseChainCore::CloseChainFile() noexcept {
  F->Close();
}

void TBaseChainCore::RangeReset() {
  // With 5 records this gives 5..0, an empty range; including 3 then makes it 3..3.
  SetRangeStart(GetCount());
  SetRangeEnd(0);
}

void TBaseChainCore::RangeInclude(int64_t Index) {
  SetRangeStart(std::min(FRangeStart, Index));
  SetRangeEnd(std::max(FRangeEnd, Index));
}

std::pair<int64_t, int64_t> TBaseChainCore::TakeEnumerationBounds() {
  const int64_t count = GetCount();
  // With 10 records an end of 0 and an end of 25 both give 9.
  const int64_t last =
      FEnumerationEndIndex == 0 ? count - 1 : std::min(FEnumerationEndIndex, count - 1);
  const int64_t first = FEnumerationStartIndex;
  FEnumerationStartIndex = FEnumerationEndIndex = 0;
  return {first, last};
}

void TBaseChainCore::CheckStreamEnd(int64_t Count) {
  if (FEnumerationEndIndex <= Count) return;
  const int64_t endIndex = FEnumerationEndIndex;
  FEnumerationStartIndex = FEnumerationEndIndex = 0;
  Log("debug", Format("EnumerationEndIndex = %lld", static_cast<long long>(endIndex)));
  Log("debug", Format("Count = %lld", static_cast<long long>(Count)));
  PanicIf(true, Format("chain \"%s\": data not found (index=%lld)", FDataName.c_str(),
                       static_cast<long long>(endIndex)));
}

}  // namespace norvex

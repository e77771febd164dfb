// TChain: what the blockchain object needs to handle all its chains alike.
//
// A chain is a file of fixed-size records (ChainFile.h) numbered from 0, where record 0 is the
// all-zero record written when the file is created. Chains take no locks: every caller of one
// chain is serialised by its owner.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "blockchain/ChainStream.h"

namespace norvex {

class TChain;

// One open request on a chain, closed when the guard goes away (also on an exception).
class TChainOpenGuard {
 public:
  explicit TChainOpenGuard(TChain& Chain);
  TChainOpenGuard(TChainOpenGuard&& Other) noexcept
      : FChain(std::exchange(Other.FChain, nullptr)) {}
  TChainOpenGuard& operator=(TChainOpenGuard&&) = delete;
  ~TChainOpenGuard();

 private:
  TChain* FChain;
};

class TChain {
 public:
  TChain(const std::string& FileName, bool ALightMode);
  virtual ~TChain() = default;
  TChain(const TChain&) = delete;
  TChain& operator=(const TChain&) = delete;

  const std::string& ChainFileName() const noexcept { return FChainFileName; }
  // The file name without its folder ("accounts", "master", ...).
  const std::string& DataName() const noexcept { return FDataName; }
  int32_t ID() const noexcept { return FID; }
  void SetID(int32_t Value) noexcept { FID = Value; }
  // Takes part in the synchronisation stream (data chains).
  bool Distributed() const noexcept { return FDistributed; }
  bool LightMode() const noexcept { return FLightMode; }
  bool CachedUpdates() const noexcept { return FCachedUpdates; }

  // Opening: the file is open exactly while open requests outnumber close requests.
  virtual void OpenChain() = 0;
  virtual void CloseChain() noexcept = 0;
  // OpenChain now, CloseChain when the guard goes away.
  [[nodiscard]] TChainOpenGuard OpenDefer() { return TChainOpenGuard(*this); }

  // Records, record 0 included.
  int64_t Count() { return GetCount(); }
  virtual int64_t GetCount() = 0;
  // Only dynamic chains can be extended; the others raise "set count blockchain forbidden".
  virtual void SetCount(int64_t Value) = 0;

  // Cached updates and transactions: appends and updates collect in memory until
  // ApplyUpdates; a transaction can drop everything done since it started.
  virtual void SetCachedUpdates(bool Value);
  void CheckCachedUpdates() const;
  virtual void ApplyUpdates() = 0;
  virtual void StartTransaction() = 0;
  virtual void RestartTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
  virtual bool InTransaction() const noexcept = 0;
  // One savepoint inside the transaction (see TCache).
  virtual void SetSavepoint() = 0;
  virtual void ReleaseSavepoint() = 0;
  virtual void RollbackToSavepoint() = 0;

  // Makes what this chain wrote to its files since the last call durable. True when it created
  // a file since then: the caller syncs the folder, so the name survives as well.
  virtual bool SyncWrites() = 0;

  // The range: the inclusive span of indexes that belongs in the next stream.
  virtual void RangeReset() = 0;
  virtual bool ExistRangeData() const = 0;
  virtual void SetRangeStart(int64_t Index) = 0;
  virtual void SetRangeEnd(int64_t Index) = 0;
  virtual void RangeInclude(int64_t Index) = 0;
  virtual int64_t RangeStart() const noexcept = 0;
  virtual int64_t RangeEnd() const noexcept = 0;
  virtual void RangeStartToEnumerationStartIndex() = 0;
  virtual void RangeEndToEnumerationEndIndex() = 0;

  // Checks every record of the chain; panics (code 2) at the first fault.
  virtual void Validate() = 0;
  // Threads that Validate may hash on; 0 (the default) means one per core.
  unsigned ValidateThreads() const noexcept { return FValidateThreads; }
  void SetValidateThreads(unsigned Value) noexcept { FValidateThreads = Value; }

  // This chain's section of the synchronisation stream: entries of the range, then the end mark.
  virtual void WriteTo(std::ostream& Stream) = 0;
  // Consumes this chain's section; stores the records that continue the chain (in light mode
  // hands them to the notification handler instead). Raises EStreamError (an
  // ERequireException) for a section that ends early or carries a record that does not
  // continue the chain, and then stores none of it.
  virtual void ReadFrom(std::istream& Stream) = 0;

 protected:
  std::string FChainFileName;
  bool FCachedUpdates = false;
  bool FDistributed = false;
  std::string FDataName;
  int32_t FID = 0;
  bool FLightMode;
  unsigned FValidateThreads = 0;
};

inline TChainOpenGuard::TChainOpenGuard(TChain& Chain) : FChain(&Chain) {
  Chain.OpenChain();
}

inline TChainOpenGuard::~TChainOpenGuard() {
  if (FChain != nullptr) FChain->CloseChain();
}

}  // namespace norvex

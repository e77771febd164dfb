// A temporary ledger written the way executed requests leave it, with meaningful records for the
// queries: accounts with details, keys, addresses and sign-ins; tokens with details and
// holdings funded by transfers; contracts and their results; storages, files and the copies of
// their parts; nodes and their updates. State chains are rebuilt by the ledger's Reindex.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Ico.h"
#include "blockchain/Master.h"
#include "blockchain/NodeChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "support/TempDir.h"

namespace norvex::test {

class TQueryLedger {
 public:
  TQueryLedger() { L.Open("testnet", Dir / "data", nullptr, false); }
  // A ledger of the network in the given folder, for a program that opens it afterwards.
  TQueryLedger(const std::string& Network, const std::string& DataPath) {
    L.Open(Network, DataPath, nullptr, false);
  }
  ~TQueryLedger() { L.Close(); }

  TBlockchain L;

  // ---- accounts

  int64_t AddAccount(const std::string& Email, const std::string& Password,
                     const std::vector<uint8_t>& Key, const std::string& Address,
                     const std::string& PasswordText = {});
  void SetKey(int64_t Account, const std::vector<uint8_t>& Key);
  void SetAddress(int64_t Account, const std::string& Address);
  int64_t AddSignIn(int64_t Account, const std::string& UserRandomKey, int32_t Status);

  // ---- tokens

  int64_t AddToken(int64_t Owner, const std::string& Symbol, TTokenType Type, uint8_t Decimals,
                   TAmount Supply, float FiatPrice = 0);
  int64_t AddTokenDetail(int64_t Ico, TAmount Price, uint8_t Fiat, int64_t Image);
  // A holding funded by a transfer from nowhere (a mint) when Amount is not 0.
  int64_t AddHolding(int64_t Owner, int64_t Ico, TAmount Amount);
  int64_t Transfer(int64_t From, int64_t To, TAmount Delta);

  // ---- contracts

  int64_t AddContract(int64_t Owner, const std::string& Name, const std::string& URI);
  int64_t AddResult(int64_t Contract, int64_t Account, uint8_t Kind = 0, int32_t Edition = 0,
                    const std::string& Identity = "id");

  // ---- storages and files

  int64_t AddStorage(const std::string& Identity, int64_t Owner, const std::string& Name,
                     const std::string& EndPoint);
  int64_t SetStorage(int64_t Storage, int64_t SizeKb, int32_t Flags);
  // Without a hash every byte of it is the owner ID.
  int64_t AddFile(const std::string& Identity, int64_t Owner, const std::string& Name,
                  uint8_t Category, int64_t Size, const std::vector<uint8_t>& Hash = {});
  int64_t Locate(int64_t File, int64_t BlockIndex, int64_t Storage, int64_t UsedKb);

  // A copy with links of the caller's choosing (broken lists), leaving the builder's heads.
  int64_t LocateRaw(int64_t File, int64_t BlockIndex, int64_t Storage, int64_t FromFile,
                    int64_t FromStorage);

  // ---- nodes

  int64_t AddNode(const std::string& Identity);
  int64_t AddNodeUpdate(int64_t Node, const std::string& Path);

  // Rebuilds the state chains from everything appended so far.
  void Reindex();

  // The time the next record gets.
  int64_t NextTime() const { return FTime; }

  // Bulk: Accounts accounts ("user<i>@mail.test", key bytes and address derived from i), one
  // token per Tokens-th account with holdings of a few others, contracts with results, and
  // storages with files. Deterministic for a seed.
  void Generate(uint64_t Seed, int Accounts);

  static std::vector<uint8_t> KeyOf(int64_t n);

 private:
  void GenerateCached(uint64_t Seed, int Accounts);

  template <class C>
  typename C::TBlockType Block(C&) {
    auto b = C::NewBlock();
    b.Status = 1;
    b.TimeEvent.Data = FTime++;
    return b;
  }
  template <class C, class B>
  int64_t Append(C& Chain, B& Block) {
    const std::lock_guard chainsLock(L.Monitor());
    const int64_t id = Chain.Add(Block);
    L.Chain<TMasterChain>().AddBlock(Chain.ID(), Block);
    return id;
  }

  TempDir Dir;
  int64_t FTime = 1700000000;
  std::vector<TAmount> FBalance = std::vector<TAmount>(1, 0);
  std::map<int64_t, int64_t> FLastKey, FLastAddress, FLastSettings, FLastOfFile, FLastOnStorage,
      FLastUpdate;
};

}  // namespace norvex::test

// The NFT webhook's change set built over records a peer may have sent: conditions, bids, owners,
// contract results (payment data) and royalty payments with any bytes, read together with the
// transfers and holdings they point at. Building must never crash nor raise: a record that does
// not hold together is logged and skipped.
//
// The template ledger (a marketplace account with its contract, the payments contract, a buyer
// and a seller, a token with holdings and one sale of item 7) is written once per process and
// kept open in cached updates; each input's records are appended inside a transaction that is
// rolled back afterwards.
//
// Input: records one after another; per record a byte picks the chain, then the record's data
// bytes and its 8-byte time (zero beyond the input).
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <vector>
#include "FuzzFolder.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NftTypes.h"
#include "blockchain/PaymentsChain.h"
#include "contracts/PaymentTypes.h"
#include "lib/ValuesStorage.h"
#include "queries/QueriesCore.h"
#include "queries/QueryLedger.h"
#include "services/NftWebhook.h"

namespace {

namespace fs = std::filesystem;
using namespace norvex;

constexpr int64_t kNftTime = 1700000000;

enum TPick : uint8_t { kConditions, kBids, kOwners, kResults, kRoyalties, kPickCount };

const std::string& Root() {
  return norvex::fuzz::ProcessFolder("fuzz-nft-webhook");
}

// One record as an input holds it: the chain, the data bytes, the time.
template <class D>
void PutRecord(std::string& Input, TPick Pick, const D& Data, int64_t Time) {
  Input.push_back(static_cast<char>(Pick));
  Input.append(reinterpret_cast<const char*>(&Data), sizeof Data);
  Input.append(reinterpret_cast<const char*>(&Time), sizeof Time);
}

struct TTemplate {
  test::TQueryLedger T{"testnet", Root() + "/ledger"};
  TValuesStorage Store;
  TQueriesCore Queries{T.L};
  TNftWebhook Hook{T.L, Queries, Store};
  int64_t Shop = 0, Rival = 0, Buyer = 0, Seller = 0, PaymentsID = 0, ShopContract = 0;
  int64_t SellerTransfer = 0;
  // The five chains' counts and the master chain's, as the template has them.
  std::array<int64_t, kPickCount + 1> Counts{};

  template <class C>
  C& Chain() {
    T.L.AssertMonitorHeld();
    return T.L.Chain<C>();
  }

  // Appended as a contract leaves it, with its master record.
  template <class C>
  int64_t Append(const decltype(C::NewBlock().Data)& Data, int64_t Time) {
    const std::lock_guard chainsLock(T.L.Monitor());
    auto block = C::NewBlock();
    block.Status = 1;
    block.TimeEvent.Data = Time;
    block.Data = Data;
    const int64_t id = Chain<C>().Add(block);
    Chain<TMasterChain>().AddBlock(Chain<C>().ID(), block);
    return id;
  }

  int64_t Append(TPick Pick, const uint8_t* Bytes, size_t Size, int64_t Time) {
    switch (Pick) {
      case kConditions:
        return Append<TNftConditionsChain>(Read<TBlockDataNftCondition>(Bytes, Size), Time);
      case kBids:
        return Append<TNftBidsChain>(Read<TBlockDataNftBid>(Bytes, Size), Time);
      case kOwners:
        return Append<TNftOwnerChain>(Read<TBlockDataNftOwner>(Bytes, Size), Time);
      case kResults:
        return Append<TContractsResultChain>(Read<TBlockContractResult>(Bytes, Size), Time);
      default:
        return Append<TPaymentsChain>(Read<TBlockDataPayment>(Bytes, Size), Time);
    }
  }

  template <class D>
  static D Read(const uint8_t* Bytes, size_t Size) {
    D data{};
    std::memcpy(&data, Bytes, std::min(Size, sizeof data));
    return data;
  }

  static size_t DataSize(TPick Pick) {
    switch (Pick) {
      case kConditions:
        return sizeof(TBlockDataNftCondition);
      case kBids:
        return sizeof(TBlockDataNftBid);
      case kOwners:
        return sizeof(TBlockDataNftOwner);
      case kResults:
        return sizeof(TBlockContractResult);
      default:
        return sizeof(TBlockDataPayment);
    }
  }

  std::array<int64_t, kPickCount + 1> CountNow() {
    const std::lock_guard chainsLock(T.L.Monitor());
    return {Chain<TNftConditionsChain>().Count(), Chain<TNftBidsChain>().Count(),
            Chain<TNftOwnerChain>().Count(),      Chain<TContractsResultChain>().Count(),
            Chain<TPaymentsChain>().Count(),      Chain<TMasterChain>().Count()};
  }

  // The sale of the webhook's tests, as records: two bids, three conditions, an invoice and its
  // settlement, two royalties (the second pointing at the settlement) and two owners. Appended
  // from the given next indexes; returns the input that appends them.
  std::string Sale(std::array<int64_t, kPickCount + 1> Next) {
    std::string input;
    const auto bid = [&](int64_t Dealer, uint64_t Number) {
      TBlockDataNftBid b{};
      b.ItemID = 7;
      b.DealerID = Dealer;
      b.BidNumber = Number;
      b.Symbol = TCurrency::FromString("USDH");
      PutRecord(input, kBids, b, kNftTime);
      return Next[kBids]++;
    };
    const auto condition = [&](int64_t BidID, uint8_t Code, int64_t Time) {
      TBlockDataNftCondition c{};
      c.ItemID = 7;
      c.BidID = BidID;
      c.Code = Code;
      PutRecord(input, kConditions, c, Time);
      return Next[kConditions]++;
    };
    const auto payment = [&](uint8_t Status, int64_t Link, uint32_t BidNumber, int64_t Time) {
      TPaymentData data{};
      data.DataType = kPaymentDataType;
      data.Status = Status;
      data.Link = Link;
      data.Invoice = 77;
      data.Amount = 1100000000000;  // 110 with ten decimals
      data.Currency = TCurrency::FromString("USDH");
      data.ContractID = ShopContract;
      std::memcpy(data.ContractData.data(), &BidNumber, sizeof BidNumber);
      TBlockContractResult r{};
      r.ContractID = PaymentsID;
      r.AccountID = Buyer;
      r.ResultData = data.ToResultData();
      PutRecord(input, kResults, r, Time);
      return Next[kResults]++;
    };
    const auto royalty = [&](int64_t Payment, uint8_t Purpose, int64_t Time) {
      TBlockDataPayment p{};
      p.Purpose = Purpose;
      p.Percent = 50000000000;  // 5 %
      p.Payment = Payment;
      p.Transfer = SellerTransfer;
      PutRecord(input, kRoyalties, p, Time);
    };
    const auto owner = [&](int64_t Account, int64_t Time) {
      TBlockDataNftOwner o{};
      o.ItemID = 7;
      o.OwnerID = Account;
      PutRecord(input, kOwners, o, Time);
    };
    const int64_t shopBid = bid(Shop, 42);
    const int64_t rivalBid = bid(Rival, 9);
    condition(shopBid, CONDITION_CODE_REQUEST, kNftTime + 1);
    condition(rivalBid, CONDITION_CODE_REQUEST, kNftTime + 2);
    const int64_t sale = condition(shopBid, CONDITION_CODE_SALE, kNftTime + 3);
    const int64_t invoice = payment(kPaymentUnpaid, sale, 42, kNftTime + 4);
    const int64_t settled = payment(kPaymentPaid, invoice, 42, kNftTime + 5);
    royalty(invoice, PURPOSE_OWNER, kNftTime + 6);
    royalty(settled, PURPOSE_AUTHOR, kNftTime + 7);
    owner(Seller, kNftTime + 8);
    owner(Buyer, kNftTime + 9);
    return input;
  }

  // Appends the records of an input, the last one cut short where the input ends.
  void AppendAll(const uint8_t* Data, size_t Size) {
    size_t at = 0;
    while (at < Size) {
      const auto pick = static_cast<TPick>(Data[at++] % kPickCount);
      const size_t dataSize = DataSize(pick);
      const uint8_t* bytes = Data + at;
      const size_t have = std::min(Size - at, dataSize);
      at += have;
      int64_t time = 0;
      std::memcpy(&time, Data + at, std::min(Size - at, sizeof time));
      at += std::min(Size - at, sizeof time);
      Append(pick, bytes, have, time);
    }
  }

  TTemplate() {
    Store.Open(Root() + "/values");
    Shop = T.AddAccount("shop@mail.test", "pw", {}, "SHOPADDR");
    Rival = T.AddAccount("rival@mail.test", "pw", {}, "RIVALADDR");
    Buyer = T.AddAccount("buyer@mail.test", "pw", {}, "BUYERADDR");
    Seller = T.AddAccount("seller@mail.test", "pw", {}, "SELLERADDR");
    PaymentsID = T.AddContract(1, "payments", "system://payments");
    ShopContract = T.AddContract(Shop, "shop", "system://marketplace/shop");
    T.AddContract(Rival, "rival", "system://marketplace/rival");
    const int64_t usdh = T.AddToken(1, "USDH", TTokenType::Token, 2, 1000000);
    const int64_t fund = T.AddHolding(1, usdh, 100000);
    const int64_t buyerHolding = T.AddHolding(Buyer, usdh, 0);
    const int64_t sellerHolding = T.AddHolding(Seller, usdh, 0);
    T.Transfer(fund, buyerHolding, 20000);
    SellerTransfer = T.Transfer(buyerHolding, sellerHolding, 9400);
    T.Reindex();
    // The sale is in the template too, so an input's records can point at real ones.
    const std::string sale = Sale(CountNow());
    AppendAll(reinterpret_cast<const uint8_t*>(sale.data()), sale.size());
    // Every change from the first record on is read.
    const std::string suffix = "_" + std::to_string(Shop);
    for (const char* key :
         {"nft_change_index", "nft_payments_index", "nft_transfers_index", "nft_owned_index"})
      Store.SetValue(key + suffix, int64_t{1});
    Hook.SetAccount(Shop);
    T.L.SetCachedUpdates(true);
    Counts = CountNow();
  }
};

TTemplate& Template() {
  // Never destroyed, like the folder it lives in.
  static TTemplate* const made = new TTemplate;
  return *made;
}

void WriteSeed(const std::string& Folder, const std::string& Name, const std::string& Bytes) {
  std::ofstream(Folder + "/" + Name, std::ios::binary) << Bytes;
}

void WriteSeeds(const std::string& Folder) {
  TTemplate& t = Template();
  WriteSeed(Folder, "sale", t.Sale(t.Counts));
  // Each record of the sale alone, pointing at the template's records.
  const std::string sale = t.Sale(t.Counts);
  size_t at = 0;
  for (int n = 0; at < sale.size(); ++n) {
    const size_t size = 1 + TTemplate::DataSize(static_cast<TPick>(sale[at])) + sizeof(int64_t);
    WriteSeed(Folder, "record-" + std::to_string(n), sale.substr(at, size));
    at += size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTemplate& t = Template();
  t.T.L.StartTransaction();
  t.AppendAll(data, size);
  // Anything raised here escapes and is a finding: the template holds both contracts.
  const TNftWebhook::TChanges changes = t.Hook.Build();
  t.T.L.RollbackTransaction();
  if (changes.Empty) std::abort();             // the template's sale is always in the set
  if (t.CountNow() != t.Counts) std::abort();  // the next input must start from the template
  return 0;
}

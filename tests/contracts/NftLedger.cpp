/*
 * Sets up a ledger for NFT sales and moves items through it by sending contract requests as the
 * account whose turn it is. The helpers fill a typed record, turn it into a parameter string and
 * send it. Where they return an ID, the ledger's monitor stays locked from the request until the
 * chain count is read, so that count - 1 is the record this request added. FillAccountsUpTo and
 * GiveHolding send no request and write inside a transaction they open, commit and apply
 * themselves.
 */
#include "NftLedger.h"

#include "blockchain/Account.h"
#include "blockchain/FileChains.h"
#include "contracts/ContractNftPayments.h"
#include "contracts/ContractToken.h"
#include "requests/StorageParams.h"

namespace norvex::test {

TNftLedger::TNftLedger(const std::string& Network) : TSystemLedger(Network) {
  BootstrapSystem();
  // Must come before the registrations below: in the other order one of the five could take the
  // fee account's ID, and fees would mix with its own balance.
  const int64_t fees = NftFeeAccount(Network);
  if (fees > 0) FillAccountsUpTo(fees);
  Author = Register("author@example.com");
  Seller = Register("seller@example.com");
  Buyer = Register("buyer@example.com");
  Dealer = Register("dealer@example.com");
  Dealer2 = Register("dealer2@example.com");
  for (const int64_t account : {Author, Seller, Buyer, Dealer, Dealer2}) Pay(kRoot, account, 5000);
  Market = AddContract(Dealer, "system://marketplace/shop");
  Market2 = AddContract(Dealer2, "system://marketplace/other");
  // The token has to exist before the loop below can pay it out.
  Crowdsale(kRoot, "USDH", 1000000);
  for (const int64_t account : {Author, Seller, Buyer, Dealer, Dealer2})
    Pay(kRoot, account, 1000, "USDH");
}

int64_t TNftLedger::AddFile(int64_t Owner, int64_t Size) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  TDataFile file;
  file.Identity = "nft-file-" + std::to_string(++FFiles);
  file.Identity.resize(32, '0');
  file.FileName = "work.png";
  file.FileSize = Size;
  file.FileHash = std::string(64, 'c');
  Send(Owner, "Storage", "AddFile", DataFileToParams(file));
  return Ledger.Chain<TFilesChain>().GetCount() - 1;
}

// Flags and Coauthors keep their defaults here; Forge sets them on the returned record.
TDataNftForge TNftLedger::ForgeData(int64_t DataFileID, uint64_t Supply, long double Royalty) {
  TDataNftForge data;
  data.Name = "Sunrise";
  data.Description = "the first light";
  data.DataURI = "https://example.com/w";
  data.AuthorRoyalty = Royalty;
  data.DataFileID = DataFileID;
  data.TotalSupply = Supply;
  data.PairsKeys = "{}";
  return data;
}

int64_t TNftLedger::Forge(uint64_t Supply, long double Royalty, uint8_t Flags,
                          const std::vector<TDataNftCoauthor>& Coauthors) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  // The file is added first because the NFT record carries its ID. AddFile locks the monitor Forge
  // already holds, so the monitor must let one thread lock it again.
  TDataNftForge data = ForgeData(AddFile(Author), Supply, Royalty);
  data.Flags = Flags;
  data.Coauthors.Coauthors = Coauthors;
  Nft(Author, "Forge", DataNftForgeToParams(data));
  return Ledger.Chain<TNftChain>().GetCount() - 1;
}

void TNftLedger::SetCondition(int64_t Sender, int64_t Item, uint8_t State) {
  Nft(Sender, "SetCondition", DataNftStateToParams({Item, State}));
}

void TNftLedger::AddBid(int64_t Sender, int64_t Item, long double Bonus,
                        const std::string& Currency, int64_t Number) {
  TDataNftBid bid;
  bid.ItemID = Item;
  bid.Number = Number;
  bid.Currency = Currency;
  bid.PriceMin = 100;
  bid.Bonus = Bonus;
  bid.AuctionPeriod = "7d";
  bid.Ref = "shop/item/7";
  Nft(Sender, "AddBid", DataNftBidToParams(bid));
}

void TNftLedger::PutOnSale(int64_t Item, long double Bonus, const std::string& Currency) {
  // Taken from the item's state rather than assumed to be Author, so an item that has changed
  // hands can be put on sale too.
  const int64_t owner = ItemState(Item).Data.OwnerID;
  if (Condition(Item) != CONDITION_CODE_AVAILABLE)
    SetCondition(owner, Item, CONDITION_CODE_AVAILABLE);
  AddBid(Dealer, Item, Bonus, Currency);
  SetCondition(owner, Item, CONDITION_CODE_APPROVED);
  SetCondition(Dealer, Item, CONDITION_CODE_SALE);
}

// Dealer sends the request because Market is its contract. The identity depends on the item alone:
// two invoices for item 7 both carry "order-7". IDs are narrowed, so they must fit in 32 bits.
int64_t TNftLedger::Invoice(int64_t Item, int64_t Payer, long double Amount, int32_t OwnerID,
                            const std::string& Currency) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  TDataNftBuy buy;
  buy.Identity = "order-" + std::to_string(Item);
  buy.ContractID = static_cast<int32_t>(Market);
  buy.Invoice = 42;
  buy.ItemID = static_cast<int32_t>(Item);
  buy.ToClientID = static_cast<int32_t>(Payer);
  buy.OwnerID = OwnerID;
  buy.Currency = Currency;
  buy.Amount = Amount;
  Nft(Dealer, "Buy", DataNftBuyToParams(buy));
  return Ledger.Chain<TContractsResultChain>().GetCount() - 1;
}

void TNftLedger::FillAccountsUpTo(int64_t Last) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  auto& accounts = Ledger.Chain<TAccountChain>();
  Ledger.StartTransaction();
  // With 10 accounts (IDs 0 to 9) and Last = 12, three are added, 10 to 12. The loop can end only
  // because GetCount includes blocks of the open transaction.
  while (accounts.GetCount() <= Last) {
    auto block = TAccountChain::NewBlock();
    block.Status = 1;
    block.TimeEvent = TUnixTime::Get();
    block.Data.RegDate = block.TimeEvent;
    accounts.Add(block);
    // Account states grow in step with the accounts.
    auto state = TStateAccountChain::NewBlock();
    state.Status = 1;
    Ledger.Chain<TStateAccountChain>().Add(state);
  }
  Ledger.CommitTransaction();
  Ledger.ApplyUpdates();
}

void TNftLedger::GiveHolding(int64_t Account, const std::string& Symbol) {
  Ledger.StartTransaction();
  // The request's parameters are empty because Transfer is called directly and gets the account,
  // symbol and amount as arguments.
  TContractToken token(Core->MinerID(), MakeRequest(kRoot, "Token", "Transfer", ""), Ledger,
                       *Queries);
  token.Transfer(kRoot, Account, Symbol, 1);
  Ledger.CommitTransaction();
  Ledger.ApplyUpdates();
}

}  // namespace norvex::test

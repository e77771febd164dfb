/*
 * Reports NFT market changes of the logged-in account to its webhook. Four positions, one for each
 * watched chain, mark the first record not yet reported. DoWebhook lets Build collect the records
 * from there to the chains' ends into one document, posts it, and moves the positions through
 * StoreIndexes once the receiver has confirmed. SetAccount must come first, as it loads address
 * and positions. Build reads under the ledger's monitor, while the post runs without it; an
 * unconfirmed batch is built again from the same positions by a later DoWebhook.
 */
#include "services/NftWebhook.h"

#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NftTypes.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "contracts/PaymentTypes.h"
#include "lib/Amount.h"
#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "lib/ValuesStorage.h"
#include "queries/ChainReads.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"

namespace norvex {

namespace {

constexpr const char* kNftCategory = "nftwebhook";
constexpr const char* kNftPaymentsURI = "system://payments";

using TResultBlock = TDataBlock<TBlockContractResult>;

// A record that does not hold together: logged and skipped.
class EInvalidRecord : public Exception {
 public:
  using Exception::Exception;
};

// The bid number sits in the first four bytes of the payment's contract data, in the machine's
// byte order. memcpy reads it without asking for an aligned address.
uint32_t BidNumberOf(const TPaymentData& Payment) {
  uint32_t number = 0;
  std::memcpy(&number, Payment.ContractData.data(), sizeof number);
  return number;
}

// Build drops statuses above kPaymentDeclined before calling this, so the default branch does not
// see those.
std::string StatusText(uint8_t Status) {
  switch (Status) {
    case kPaymentUnpaid:
      return "unpaid";
    case kPaymentPaid:
      return "paid";
    default:
      return "declain";
  }
}

// Follows a link from one record to another. Index 0 or below means there is no link, and it
// raises just like an index the chain cannot deliver; the callbacks in Build catch this and skip
// the record that held the link.
template <class C>
typename C::TBlockType Fetch(C& Chain, int64_t Index, const char* Message) {
  typename C::TBlockType block{};
  if (Index <= 0 || !Chain.TryGet(Index, block)) throw EInvalidRecord(Message);
  return block;
}

}  // namespace

TNftWebhook::TNftWebhook(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                         TValuesStorage& ValuesStorage, TWebhookSettings Settings)
    : FBlockchain(Blockchain),
      FQueriesCore(QueriesCore),
      FValuesStorage(ValuesStorage),
      FDelivery(kNftCategory, std::move(Settings)) {}

// The delivery's end callback captures this object, so delivery is stopped before the members go.
TNftWebhook::~TNftWebhook() {
  Stop();
}

void TNftWebhook::Stop() {
  FDelivery.Stop();
}

void TNftWebhook::SetAccount(int64_t AccountID) {
  // Must come before the account changes: a running post belongs to the old account's address and
  // positions.
  Stop();
  FAccountID = AccountID;
  FWebhook.clear();
  FBidsIndex = FPaymentsIndex = FTransfersIndex = FOwnedIndex = 1;
  // Account 0 means nobody is logged in. The address stays empty, and DoWebhook then does nothing.
  if (FAccountID == 0) return;
  // Keys are kept per account, so account 42 reads "nft_webhook_42" and finds its own positions
  // again after another account was in use.
  const std::string suffix = "_" + std::to_string(FAccountID);
  FWebhook = FValuesStorage.GetValue<std::string>("nft_webhook" + suffix);
  FBidsIndex = FValuesStorage.GetValue<int64_t>("nft_change_index" + suffix);
  FPaymentsIndex = FValuesStorage.GetValue<int64_t>("nft_payments_index" + suffix);
  FTransfersIndex = FValuesStorage.GetValue<int64_t>("nft_transfers_index" + suffix);
  FOwnedIndex = FValuesStorage.GetValue<int64_t>("nft_owned_index" + suffix);
  // Never stored: only the changes from now on.
  queries::TLedgerLock lock(FBlockchain.Monitor());
  // Count is the index the next record will get. With 120 records the position becomes 120, so
  // existing records 0 to 119 are not reported. One lock covers all four counts, which therefore
  // belong to the same state of the ledger.
  if (FBidsIndex == 0) FBidsIndex = FBlockchain.Chain<TNftConditionsChain>().Count();
  if (FPaymentsIndex == 0) FPaymentsIndex = FBlockchain.Chain<TContractsResultChain>().Count();
  if (FTransfersIndex == 0) FTransfersIndex = FBlockchain.Chain<TPaymentsChain>().Count();
  if (FOwnedIndex == 0) FOwnedIndex = FBlockchain.Chain<TNftOwnerChain>().Count();
}

void TNftWebhook::SetWebhook(const std::string& Url) {
  Require(FAccountID != 0, "not logged");
  Stop();
  // Stored before the member changes, so a failed store raises with the old address still in
  // FWebhook. The positions stay as they are: a new address goes on where the previous one
  // stopped.
  FValuesStorage.SetValue("nft_webhook_" + std::to_string(FAccountID), Url);
  FWebhook = Url;
  Log(kNftCategory, "Set Webhook: " + WebhookLogUrl(Url));
  DoWebhook();
}

// The arguments are chain counts, that is, the first index of the next batch. The keys use the
// current FAccountID, so a caller that comes back later must check that the account is still the
// same. Positions that did not move are not written.
void TNftWebhook::StoreIndexes(int64_t Bids, int64_t Payments, int64_t Transfers, int64_t Owned) {
  const std::string suffix = "_" + std::to_string(FAccountID);
  // Each store comes before its position moves: a failed one leaves that position behind, so
  // its changes go out again rather than being lost.
  if (Bids != FBidsIndex) {
    FValuesStorage.SetValue("nft_change_index" + suffix, Bids);
    FBidsIndex = Bids;
  }
  if (Payments != FPaymentsIndex) {
    FValuesStorage.SetValue("nft_payments_index" + suffix, Payments);
    FPaymentsIndex = Payments;
  }
  if (Transfers != FTransfersIndex) {
    FValuesStorage.SetValue("nft_transfers_index" + suffix, Transfers);
    FTransfersIndex = Transfers;
  }
  if (Owned != FOwnedIndex) {
    FValuesStorage.SetValue("nft_owned_index" + suffix, Owned);
    FOwnedIndex = Owned;
  }
}

TNftWebhook::TChanges TNftWebhook::Build() {
  // Held until the document is finished, so links followed from one chain to another meet the same
  // ledger state as the counts.
  queries::TLedgerLock lock(FBlockchain.Monitor());
  auto& conditions = FBlockchain.Chain<TNftConditionsChain>();
  auto& bids = FBlockchain.Chain<TNftBidsChain>();
  auto& owners = FBlockchain.Chain<TNftOwnerChain>();
  auto& results = FBlockchain.Chain<TContractsResultChain>();
  auto& royalties = FBlockchain.Chain<TPaymentsChain>();
  auto& transfers = FBlockchain.Chain<TTransferChain>();
  auto& holdings = FBlockchain.Chain<TOwnedTokenChain>();
  TQueriesAccount& accounts = FQueriesCore.Account();
  const auto address = [&](int64_t Account) {
    return accounts.GetAddress(static_cast<int32_t>(Account)).ToString();
  };
  const auto skip = [&](const char* Chain, int64_t Index, const std::exception& Error) {
    Log(kNftCategory,
        std::string("Skip ") + Chain + " record " + std::to_string(Index) + ": " + Error.what());
  };

  TChanges out;

  TJson bidsChanges = TJson::array();
  // Taken once and used both as the end of the walk and as the later position. From position 5
  // with count 8, records 5, 6 and 7 are covered and 8 comes next; a second Count could skip
  // records in between.
  out.ConditionsCount = conditions.Count();
  queries::ForEachInRange(
      conditions, FBidsIndex, out.ConditionsCount - 1, [&](const auto& condition, int64_t index) {
        // Conditions without a bid are no concern of this webhook and pass without a log line.
        if (condition.Data.BidID <= 0) return;
        try {
          const auto bid = Fetch(bids, condition.Data.BidID, "unknown bid");
          // Only bids of this account's own dealership are reported. The bid has to be fetched
          // first, because the condition record does not say whose it is.
          if (bid.Data.DealerID != FAccountID) return;
          TJson o = TJson::object();
          o["index"] = index;
          o["bid_number"] = bid.Data.BidNumber;
          o["item_id"] = condition.Data.ItemID;
          o["state"] =
              TNftConditionHelper::AsString(static_cast<TNftCondition>(condition.Data.Code));
          o["time"] = JsonTime(condition.TimeEvent.Data);
          bidsChanges.push_back(std::move(o));
        } catch (const Exception& error) {
          // A broken record costs only its own entry. The position still moves past it, so it does
          // not hold up later batches.
          skip("nft-items-conditions", index, error);
        }
      });

  const queries::TContract payments = FQueriesCore.Contracts().GetContract(kNftPaymentsURI, true);
  const queries::TContract market = FQueriesCore.Contracts().GetMarketContract(FAccountID, true);

  // What a payment was for: the condition record it links to, through the opening payment for a
  // settlement.
  const auto paymentType = [&](const TPaymentData& Payment) -> std::string {
    // An unpaid record links to its condition directly, a settlement by way of the opening
    // payment. A paid record with link 500 leads to result 500; if that one links to condition 30
    // and its code is the sale code, the answer is "buy".
    int64_t link = Payment.Link;
    if (Payment.Status != kPaymentUnpaid) {
      const auto opening = Fetch(results, link, "unknown payment");
      link = TPaymentData::From(opening.Data.ResultData).Link;
    }
    // Tested after the detour, so it means an opening payment without a condition. A settlement
    // whose own link is 0 has already raised in Fetch.
    if (link == 0) return "confirm";
    const auto condition = Fetch(conditions, link, "unknown condition");
    switch (condition.Data.Code) {
      case CONDITION_CODE_APPROVED:
        return "pay";
      case CONDITION_CODE_SALE:
        return "buy";
      default:
        return "unknown";
    }
  };

  TJson paymentsChanges = TJson::array();
  out.ContractsResultCount = results.Count();
  queries::ForEachInRange(results, FPaymentsIndex, out.ContractsResultCount - 1,
                          [&](const TResultBlock& result, int64_t index) {
                            // The results chain holds the results of other contracts too. The
                            // contract is checked before the data is decoded as a payment, and the
                            // data type and market after it.
                            if (result.Data.ContractID != payments.ID) return;
                            const TPaymentData data = TPaymentData::From(result.Data.ResultData);
                            if (data.DataType != kPaymentDataType || data.ContractID != market.ID)
                              return;
                            if (data.Status > kPaymentDeclined) return;
                            try {
                              TJson o = TJson::object();
                              o["index"] = index;
                              o["buyer"] = result.Data.AccountID;
                              o["status"] = StatusText(data.Status);
                              // Formatted with the fixed number of decimals and parsed again, so
                              // the amount enters the document as a JSON number and not as quoted
                              // text.
                              o["amount"] =
                                  ParseJsonText(AmountToString(data.Amount, kPaymentDecimals));
                              o["currency"] = data.Currency.ToString();
                              o["payment"] = data.Invoice;
                              // May raise when a link is broken. The entry is appended only at the
                              // end, so no half-filled one gets into the list.
                              o["type"] = paymentType(data);
                              o["bid_number"] = BidNumberOf(data);
                              o["time"] = JsonTime(result.TimeEvent.Data);
                              paymentsChanges.push_back(std::move(o));
                            } catch (const Exception& error) {
                              skip("contracts-result", index, error);
                            }
                          });

  TJson transfersChanges = TJson::array();
  out.PaymentsCount = royalties.Count();
  queries::ForEachInRange(
      royalties, std::max<int64_t>(FTransfersIndex, 1), out.PaymentsCount - 1,
      [&](const auto& royalty, int64_t index) {
        if (index == 0) return;
        try {
          const auto payment = Fetch(results, royalty.Data.Payment, "invalid payment data");
          const TPaymentData data = TPaymentData::From(payment.Data.ResultData);
          // The linked result must be an opening payment of the payments contract. Anything else
          // is a broken record and gets logged, whereas a payment for another market, tested next,
          // is normal and passes silently.
          if (payment.Data.ContractID != payments.ID || data.DataType != kPaymentDataType ||
              data.Status != kPaymentUnpaid)
            throw EInvalidRecord("invalid payment data");
          if (data.ContractID != market.ID) return;
          const auto condition = Fetch(conditions, data.Link, "invalid payment data");
          if (condition.Data.Code != CONDITION_CODE_SALE)
            throw EInvalidRecord("invalid payment data");
          const auto bid = Fetch(bids, condition.Data.BidID, "invalid payment data");
          // The bid is reached through the condition, while the payment carries a bid number of
          // its own. Both must agree, or the entry would credit a royalty to the wrong bid.
          if (static_cast<uint32_t>(bid.Data.BidNumber) != BidNumberOf(data))
            throw EInvalidRecord("invalid payment data");
          const auto transfer = Fetch(transfers, royalty.Data.Transfer, "unknown transfer");
          // This holding supplies both the account that is reported and, through its IcoID, the
          // currency and the decimals of the amount.
          const auto holding = Fetch(holdings, transfer.Data.Tkn[1].TokenID, "unknown holding");
          const queries::TIco ico = FQueriesCore.Tokens().GetIco(holding.Data.IcoID);
          TJson o = TJson::object();
          o["index"] = index;
          o["payment"] = data.Invoice;
          o["bid_number"] = BidNumberOf(data);
          o["purpose"] =
              TNftPurposeHelper::AsString(static_cast<TNftPurpose>(royalty.Data.Purpose));
          o["account"] = holding.Data.OwnerID;
          o["address"] = address(holding.Data.OwnerID);
          o["royalty"] = JsonScaled(royalty.Data.Percent);
          o["currency"] = ico.Symbol;
          o["amount"] = JsonFloat(SafeGet(transfer.Data.Delta, ico.Decimals));
          o["tx_hash"] = JsonHex(std::span<const uint8_t>(
              reinterpret_cast<const uint8_t*>(&transfer.PreviousHash), sizeof(TBlockHash)));
          o["time"] = JsonTime(royalty.TimeEvent.Data);
          transfersChanges.push_back(std::move(o));
        } catch (const Exception& error) {
          skip("payments", index, error);
        }
      });

  TJson ownedChanges = TJson::array();
  out.OwnerCount = owners.Count();
  queries::ForEachInRange(owners, FOwnedIndex, out.OwnerCount - 1,
                          [&](const auto& owner, int64_t index) {
                            // There is no filter by account here: each ownership record in the
                            // range is reported, whoever the owner is.
                            TJson o = TJson::object();
                            o["index"] = index;
                            o["item_id"] = owner.Data.ItemID;
                            o["owner"] = owner.Data.OwnerID;
                            o["owner_address"] = address(owner.Data.OwnerID);
                            o["owned_time"] = JsonTime(owner.TimeEvent.Data);
                            ownedChanges.push_back(std::move(o));
                          });

  // Says that no entry was produced, not that no record was read: the ranges may have held only
  // records of others.
  out.Empty = bidsChanges.empty() && paymentsChanges.empty() && transfersChanges.empty() &&
              ownedChanges.empty();
  // Put together at the end: an ordered object's members move while it grows.
  TJson changes = TJson::object();
  changes["bids_changes"] = std::move(bidsChanges);
  changes["payments_changes"] = std::move(paymentsChanges);
  changes["transfers_changes"] = std::move(transfersChanges);
  changes["owned_changes"] = std::move(ownedChanges);
  out.Body = WebhookJsonText(changes);
  return out;
}

void TNftWebhook::DoWebhook() {
  // One post at a time: a second batch built during a post would start at the same positions and
  // send the same changes twice.
  if (FAccountID == 0 || FWebhook.empty() || FDelivery.Running()) return;
  const TChanges changes = Build();
  if (changes.Empty) {
    // Nothing to report, so no confirmation is needed. Moving the positions now spares the next
    // call from reading the same records again.
    StoreIndexes(changes.ConditionsCount, changes.ContractsResultCount, changes.PaymentsCount,
                 changes.OwnerCount);
    return;
  }
  // Room for the longest case: 79 characters of fixed text, four numbers of up to 20 characters
  // and the closing zero make 160.
  char head[160];
  std::snprintf(head, sizeof head,
                "Send changes (bids_index=%lld, payments_index=%lld, transfers_index=%lld, "
                "owned_index=%lld) to ",
                static_cast<long long>(changes.ConditionsCount),
                static_cast<long long>(changes.ContractsResultCount),
                static_cast<long long>(changes.PaymentsCount),
                static_cast<long long>(changes.OwnerCount));
  Log(kNftCategory, head + WebhookLogUrl(FWebhook));
  Log(kNftCategory, changes.Body);
  // Remembered for the callback, because FAccountID may belong to someone else by the time the
  // post ends.
  const int64_t account = FAccountID;
  FDelivery.Start(
      {{FWebhook, changes.Body, {}}}, RequireConfirmed,
      [this, changes, account](const std::vector<bool>& confirmed, std::exception_ptr error) {
        // In each of these cases the positions stay put. A reply that is merely unconfirmed leaves
        // no log line here; only an error does.
        if (error || confirmed.empty() || !confirmed[0] || account != FAccountID) {
          if (error) Log(kNftCategory, WebhookFailureText(error));
          return;
        }
        // Uses the counts of the batch that was sent, not the present ones. If the batch ended at
        // 8 and the chain has since grown to 11, records 8 to 10 go out with the next batch.
        StoreIndexes(changes.ConditionsCount, changes.ContractsResultCount, changes.PaymentsCount,
                     changes.OwnerCount);
      });
}

}  // namespace norvex

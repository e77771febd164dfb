/*
 * Turns the blocks in a chain's current range into JSON objects. SerializeChain tries a fixed list
 * of chain types against the chain it is given; the first that fits walks its range, and for each
 * block AddBlock writes the common head, the Fill overload for that record type adds its keys, and
 * CloseBlock adds the time. Raw transactions take their own route, because their text comes from a
 * separately stored request that must be parsed and masked first. Small helpers at the top copy or
 * view stored fields as bytes, UTF-16 text or 64-bit values, so the Fill overloads need not know
 * the wrapping types.
 */
#include "blockchain/ChainSerializer.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "blockchain/Account.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Ico.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NodeChains.h"
#include "blockchain/NoteChain.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "blockchain/ValidatorChain.h"
#include "lib/Encodings.h"
#include "lib/Log.h"
#include "lib/Unicode.h"
#include "requests/ParamHelpers.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"

namespace norvex {
namespace {

// Raw views of stored fields: the forms read bytes, whatever type wraps them.
template <class F>
std::span<const uint8_t> Bytes(const F& field) {
  // Only a trivially copyable type may be read byte by byte like this. The span points into the
  // record itself, so it must not outlive the field.
  static_assert(std::is_trivially_copyable_v<F>);
  return {reinterpret_cast<const uint8_t*>(&field), sizeof(F)};
}

// Copies the field into a real char16_t array instead of casting the pointer, which avoids
// alignment and aliasing trouble. A 64-byte field becomes 32 units, and the whole array is handed
// on; an odd size does not compile.
template <class F>
TJson Text16(const F& field) {
  static_assert(sizeof(F) % 2 == 0);
  char16_t units[sizeof(F) / 2];
  std::memcpy(units, &field, sizeof(F));
  return JsonText16(units);
}

// Reinterprets the stored bits as V without converting the value. The size check stops the build
// if a field's width changes, so a record change cannot silently cut an amount or a time.
template <class V, class F>
V As(const F& field) {
  static_assert(sizeof(V) == sizeof(F) && std::is_trivially_copyable_v<F>);
  V value;
  std::memcpy(&value, &field, sizeof(V));
  return value;
}

TJson Time(const auto& field) {
  return JsonTime(As<int64_t>(field));
}
// Amounts and supplies stay exact: a double would round everything above 2^53.
TJson Unsigned(const auto& field) {
  // For example, 9007199254740993 would turn into 9007199254740992 as a double.
  return As<uint64_t>(field);
}

// Records ------------------------------------------------------------------------------------

void Fill(const TBlockMaster& r, TJson& o) {
  // Each Fill overload is chosen by the record type of the block's Data. The keys "id", "hash" and
  // "time" belong to AddBlock and CloseBlock: a Fill that set "id" or "hash" would overwrite the
  // common value, and its "time" would be replaced afterwards.
  o["chain_id"] = r.ChainID;
  o["block_index"] = r.BlockIndex;
  o["block_hash"] = JsonHex(Bytes(r.BlockHash));
}

void Fill(const TBlockNode& r, TJson& o) {
  o["identity"] = JsonIdText(Bytes(r.Identity));
}

void Fill(const TBlockNodeUpdate& r, TJson& o) {
  o["node_id"] = r.NodeID;
  o["update_path"] = Text16(r.UpdatePath);
}

void Fill(const TBlockAccount& r, TJson& o) {
  o["reg_date"] = Time(r.RegDate);
}

void Fill(const TBlockDetailAccount& r, TJson& o) {
  o["account_id"] = r.AccountID;
  o["phone"] = Text16(r.Phone);
  o["email"] = Text16(r.Email);
  // Secrets never leave the node, whatever the record holds.
  o["password_text"] = "";
  // The key stays present with an empty value, so the object has the same keys for every account.
  o["password_hash"] = "";
  o["pass_phrase"] = "";
}

void Fill(const TBlockAddressAccount& r, TJson& o) {
  o["account_id"] = r.AccountID;
  o["address"] = JsonIdText(Bytes(r.Address));
}

void Fill(const TBlockKeyAccount& r, TJson& o) {
  o["account_id"] = r.AccountID;
  // Only the first 94 bytes are encoded and anything after them in the field is left out. The
  // field must hold at least that many, since first does not promise to check the length.
  o["public_key"] = BytesToBase64(Bytes(r.PublicKey).first(94), false);
}

void Fill(const TBlockSignInto& r, TJson& o) {
  o["random_key"] = JsonRawAnsiText(Bytes(r.UserRandomKey));
  o["account_id"] = r.AccountID;
  o["status_code"] = r.StatusCode;
}

void Fill(const TBlockNote& r, TJson& o) {
  // The key and the member differ in name here, as in several records below. Receivers see the
  // key, so renaming a member must not change it.
  o["account_id"] = r.OwnerID;
  o["note"] = Text16(r.Note);
  o["hashtags"] = Text16(r.Hashtags);
  o["flags"] = r.Flags;
}

void Fill(const TBlockDataPayment& r, TJson& o) {
  o["purpose"] = r.Purpose;
  // The percentage is passed on as its raw 64-bit value; the scaling is left to JsonScaled.
  o["percent"] = JsonScaled(As<uint64_t>(r.Percent));
  o["payment_id"] = r.Payment;
  o["transfer_id"] = r.Transfer;
}

void Fill(const TBlockContractResult& r, TJson& o) {
  o["contract_id"] = r.ContractID;
  o["account_id"] = r.AccountID;
  o["identity"] = JsonIdText(Bytes(r.Identity));
  o["result"] = r.ResultData.ToString();
}

void Fill(const TBlockContract& r, TJson& o) {
  o["owner_id"] = r.OwnerID;
  o["contract_name"] = Text16(r.Name);
  o["contract_uri"] = Text16(r.URI);
  o["source_hash"] = JsonHex(Bytes(r.SourceHash));
}

void Fill(const TBlockContractAgent& r, TJson& o) {
  o["contract_id"] = r.ContractID;
  o["agent_id"] = r.AgentID;
  o["fee"] = r.Fee;
  o["params"] = r.Params;
}

void Fill(const TBlockIco& r, TJson& o) {
  o["owner_id"] = r.OwnerID;
  // The cast makes the token type go out as a plain number.
  o["token_type"] = static_cast<uint8_t>(r.TokenType);
  o["name"] = Text16(r.Name);
  o["short_name"] = Text16(r.ShortName);
  o["symbol"] = Text16(r.Symbol);
  o["total_supply"] = Unsigned(r.TotalSupply);
  o["decimals"] = r.Decimals;
  o["bounty"] = JsonFloat(r.Bounty);
  o["reg_date"] = Time(r.RegDate);
  o["start_date"] = Time(r.StartDate);
  o["end_date"] = Time(r.EndDate);
  o["fiat_price"] = JsonFiatPrice(r.FiatPrice);
  o["fiat_currency"] = r.FiatCurrency;
}

void Fill(const TBlockIcoDetail& r, TJson& o) {
  o["ico_id"] = r.IcoID;
  // The same key as in TBlockIco but built differently: there FiatPrice goes through
  // JsonFiatPrice, here the raw 64 bits of Price go through JsonScaled.
  o["fiat_price"] = JsonScaled(As<uint64_t>(r.Price));
  o["fiat_currency"] = r.FiatCurrency;
  o["image_id"] = r.ImageID;
}

void Fill(const TBlockIcoFee& r, TJson& o) {
  o["account_id"] = r.AccountID;
  o["ico_id"] = r.IcoID;
  o["inner_fee"] = JsonFloat(r.InnerFee);
  o["outer_fee"] = JsonFloat(r.OuterFee);
}

void Fill(const TBlockOwnedToken& r, TJson& o) {
  // Three keys here do not match their members: "account_id" is OwnerID, "token_id" is IcoID and
  // "token" is Address.
  o["account_id"] = r.OwnerID;
  o["token_id"] = r.IcoID;
  o["token"] = JsonIdText(Bytes(r.Address));
  o["hold_amount"] = Unsigned(r.HoldAmount);
}

void Fill(const TBlockTransfer& r, TJson& o) {
  o["amount"] = Unsigned(r.Delta);
  // Element 0 of Tkn is the sending side and element 1 the receiving side; swapping them would
  // reverse the transfer for whoever reads the JSON.
  o["from_token_id"] = r.Tkn[0].TokenID;
  o["from_amount"] = Unsigned(r.Tkn[0].Amount);
  o["to_token_id"] = r.Tkn[1].TokenID;
  o["to_amount"] = Unsigned(r.Tkn[1].Amount);
}

void Fill(const TBlockRoyalty& r, TJson& o) {
  o["token_id"] = r.TokenID;
  o["royalty"] = Unsigned(r.Royalty);
}

void Fill(const TBlockFile& r, TJson& o) {
  o["identity"] = JsonIdText(Bytes(r.Identity));
  o["owner_id"] = r.OwnerID;
  o["file_name"] = Text16(r.FileName);
  o["description"] = Text16(r.Description);
  // The sizes go out as stored, without passing through Unsigned or a scaling helper.
  o["file_size"] = r.FileSize;
  o["block_size"] = r.BlockSize;
  o["file_hash"] = JsonHex(Bytes(r.FileHash));
}

void Fill(const TBlockStorage& r, TJson& o) {
  o["identity"] = JsonIdText(Bytes(r.Identity));
  o["owner_id"] = r.OwnerID;
  o["name"] = Text16(r.Name);
  o["endpoint"] = Text16(r.EndPoint);
}

void Fill(const TBlockSettingsStorage& r, TJson& o) {
  o["storage_id"] = r.StorageID;
  o["size_kb"] = r.SizeKb;
  o["flags"] = r.Flags;
}

void Fill(const TBlockFileLocate& r, TJson& o) {
  o["file_id"] = r.FileID;
  o["block_index"] = r.BlockIndex;
  o["storage_id"] = r.StorageID;
  o["storage_used_kb"] = r.StorageUsedKb;
}

void Fill(const TBlockDataNft& r, TJson& o) {
  o["author_id"] = r.AuthorID;
  o["name"] = Text16(r.Name);
  o["description"] = Text16(r.Description);
  o["data_file_id"] = r.DataFileID;
  o["promo_file_id"] = r.PromoFileID;
  o["cover_file_id"] = r.CoverFileID;
  o["data_uri"] = JsonAnsiText(Bytes(r.DataURI));
  o["coauthors"] = r.Coauthors;
  o["pairs_keys"] = JsonAnsiText(Bytes(r.PairsKeys));
  o["author_royalty"] = JsonScaled(As<uint64_t>(r.AuthorRoyalty));
  o["total_supply"] = Unsigned(r.TotalSupply);
  o["flags"] = r.Flags;
  o["content_id"] = r.ContentID;
}

void Fill(const TBlockDataNftItem& r, TJson& o) {
  o["nft_id"] = r.NftID;
  o["item_number"] = Unsigned(r.ItemNumber);
  o["pairs_data"] = JsonAnsiText(Bytes(r.PairsData));
  o["content_id"] = r.ContentID;
}

void Fill(const TBlockDataNftCondition& r, TJson& o) {
  o["item_id"] = r.ItemID;
  o["bid_id"] = r.BidID;
  o["code"] = r.Code;
}

void Fill(const TBlockDataNftOwner& r, TJson& o) {
  o["item_id"] = r.ItemID;
  o["owner_id"] = r.OwnerID;
}

void Fill(const TBlockDataNftBid& r, TJson& o) {
  o["item_id"] = r.ItemID;
  // The dealer members are published under "market" keys, both here and in "market_bonus".
  o["market_id"] = r.DealerID;
  o["bid_number"] = Unsigned(r.BidNumber);
  // A symbol that starts with a zero byte counts as unset and bypasses JsonAnsiText, so whatever
  // bytes follow the zero have no effect.
  o["currency"] = Bytes(r.Symbol)[0] == 0 ? TJson("") : JsonAnsiText(Bytes(r.Symbol));
  o["min_price"] = JsonScaled(As<uint64_t>(r.MinPrice));
  o["market_bonus"] = JsonScaled(As<uint64_t>(r.DealerBonus));
  o["auction_start"] = Time(r.AuctionStart);
  o["auction_period"] = JsonAnsiText(Bytes(r.AuctionPeriod));
  o["auction_ref"] = JsonAnsiText(Bytes(r.Ref));
}

void Fill(const TBlockDataNftCoauthors& r, TJson& o) {
  // The coauthor's ID is published as "account_id", and CoauthorRoyalty below as
  // "royalty_percent".
  o["account_id"] = r.CoauthorID;
  o["coauthor_type"] = r.CoauthorType;
  o["royalty_percent"] = JsonScaled(As<uint64_t>(r.CoauthorRoyalty));
  o["next_block"] = r.NextBlock;
}

void Fill(const TBlockStaking& r, TJson& o) {
  o["token_id"] = r.TokenID;
  o["stake_days"] = r.StakeDays;
  o["amount"] = Unsigned(r.Amount);
}

void Fill(const TBlockUnstaking& r, TJson& o) {
  o["staking_id"] = r.StakingBlock;
}

void Fill(const TBlockReward& r, TJson& o) {
  o["data_type"] = r.DataType;
  o["token_id"] = r.TokenID;
  o["transfer_last_block"] = r.TransferLastBlock;
  o["sum_fee"] = Unsigned(r.SumFee);
  o["sum_transfered"] = Unsigned(r.SumTransfered);
  o["reserved"] = r.Reserved;
}

void Fill(const TBlockValidator& r, TJson& o) {
  o["validator_id"] = r.ValidatorAccountID;
  // Unlike the public key of TBlockKeyAccount, the whole field is encoded.
  o["validator_sign"] = BytesToBase64(Bytes(r.ValidatorSign), false);
  o["hash_blocks"] = JsonHex(Bytes(r.HashBlocks));
}

// Starts the object of one block. "hash" carries the block's PreviousHash member. The returned
// reference points into the array and the next append may invalidate it, so each block is finished
// before another is added.
template <class TBlock>
TJson& AddBlock(TJson& data, const TBlock& block) {
  TJson& o = AddJSONObject(data);
  o["id"] = block.ID;
  o["hash"] = JsonHex(Bytes(block.PreviousHash));
  return o;
}

// Runs after Fill, so "time" is assigned last.
template <class TBlock>
void CloseBlock(TJson& o, const TBlock& block) {
  o["time"] = Time(block.TimeEvent);
}

// Returns false and leaves data untouched when the chain is not a C. A chain that fits returns
// true even if its range is empty, so true means the type was recognised, not that anything was
// written.
template <class C>
bool TrySerialize(TChain& chain, TJson& data) {
  auto* typed = dynamic_cast<C*>(&chain);
  if (typed == nullptr) return false;
  for (const auto& block : typed->GetRange2()) {
    TJson& o = AddBlock(data, block);
    Fill(block.Data, o);
    CloseBlock(o, block);
  }
  return true;
}

// A stored request whose sender or time does not read: the fields that do, the others empty,
// the parameters masked as usual.
std::string LenientRequestText(std::span<const uint8_t> Bytes) {
  // By default nlohmann::json throws on invalid UTF-8 when it writes text out, so the stored bytes
  // are not used directly but passed through UTF-16 and back.
  const std::string text = Utf16ToUtf8(
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size())));
  // These are views into text, which therefore has to stay alive and unchanged until the result is
  // built.
  std::string_view fields[5];
  std::string_view rest = text;
  for (std::string_view& field : fields) {
    // Cuts off five fields and keeps what follows as the parameters, further separators included.
    // With a comma as separator, "7,a,t,C,M,x,y" gives the fields 7, a, t, C, M and leaves "x,y".
    // With too few parts, as in "7,a", the missing fields and the parameters come out empty.
    const size_t cut = rest.find(kParamSeparator);
    field = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  int32_t sender = 0;
  // The number only serves as a test: a sender that parses is copied as it was written, any other
  // becomes empty.
  const std::string senderText = TryParamToInt(fields[0], sender) ? std::string(fields[0]) : "";
  std::string timeText;
  try {
    // A time that parses is rewritten in the form ToString gives; one that throws leaves timeText
    // empty and the other fields are still used.
    timeText = TUnixTime::FromIso8601(fields[2]).ToString();
  } catch (const std::exception&) {
  }
  std::string out = senderText;
  for (const std::string_view part :
       {fields[1], std::string_view(timeText), fields[3], fields[4]}) {
    // Separators are added even around empty fields, so each part keeps its place for a reader who
    // splits the text again.
    out += kParamSeparator;
    out += part;
  }
  out += kParamSeparator;
  // Contract and method come from the fourth and fifth fields as found, matching the arguments the
  // normal path passes for a parsed request.
  out += MaskRequestParams(fields[3], fields[4], rest);
  return out;
}

// This specialization has to stand before SerializeAny is instantiated with the type, or the
// general template would be used for it. That one could not work here: there is no Fill for this
// record, and the request text needs a lookup through the chain itself.
template <>
bool TrySerialize<TRawTransactionChain>(TChain& chain, TJson& data) {
  auto* typed = dynamic_cast<TRawTransactionChain*>(&chain);
  if (typed == nullptr) return false;
  for (const auto& block : typed->GetRange2()) {
    // The stored request, read by the block's ID before its object is made.
    std::string text;
    // This read is outside the try block, so an exception from it ends the whole serialization.
    // Because it comes before AddBlock, no half-filled object is left in the array.
    const TRequestSign envelope = typed->GetRequestSign(block.ID);
    if (!envelope.Request.empty()) {
      try {
        TRequest request = TRequest::FromBytes(envelope.Request);
        // Masking must come before ToText, since that text is what goes into the JSON.
        request.Params = MaskRequestParams(request.Contract, request.Method, request.Params);
        text = request.ToText();
      } catch (const std::exception& error) {
        // One odd stored request must not stop the change set.
        text = LenientRequestText(envelope.Request);
        Log("datawebhook", "raw transaction " + std::to_string(block.ID) + ": " + error.what());
      }
    }
    TJson& o = AddBlock(data, block);
    o["account_id"] = block.Data.AccountID;
    o["hash_raw_tx"] = JsonHex(Bytes(block.Data.HashRawTx));
    // Stays an empty string when no request is stored for the block, so the key is present either
    // way.
    o["raw_tx"] = text;
    CloseBlock(o, block);
  }
  return true;
}

template <class... C>
bool SerializeAny(TChain& chain, TJson& data) {
  // The fold stops at the first type that fits, so a chain is written at most once. If one listed
  // type derived from another, the derived one would have to come first, because dynamic_cast also
  // accepts a base.
  return (TrySerialize<C>(chain, data) || ...);
}

}  // namespace

TJson& AddJSONObject(TJson& Array) {
  // The new object is appended first and then returned by reference, so the caller fills it in
  // place. That reference is good only until the array grows again.
  Array.push_back(TJson::object());
  return Array.back();
}

void SerializeChain(TChain& Chain, TJson& Target) {
  Target["name"] = Chain.DataName();
  // Assigning a new array discards any "data" already in Target, so reusing a target does not mix
  // blocks from two calls.
  Target["data"] = TJson::array();
  // A new chain needs an entry here and a Fill overload for its record, or a specialization of its
  // own. A listed type without either fails to compile, while a type left off the list compiles
  // and raises only when such a chain arrives. The ledger's State chains are not listed, so they
  // end in that error.
  const bool known =
      SerializeAny<TMasterChain, TNodesChain, TNodesUpdateChain, TAccountChain, TDetailAccountChain,
                   TAddressAccountChain, TKeysAccountChain, TSignIntoChain, TNotesChain,
                   TPaymentsChain, TContractsResultChain, TContractsChain, TContractsAgentsChain,
                   TIcoChain, TIcoDetailChain, TIcoFeeChain, TOwnedTokenChain, TTransferChain,
                   TRoyaltyChain, TFilesChain, TStoragesChain, TStoragesSettingsChain,
                   TFilesLocateChain, TNftChain, TNftItemsChain, TNftConditionsChain,
                   TNftOwnerChain, TNftBidsChain, TNftCoauthorsChain, TStakingChain,
                   TUnstakingChain, TRewardChain, TRawTransactionChain, TValidatorChain>(
          Chain, Target["data"]);
  if (!known) RaiseError("unserialized chain \"" + Chain.DataName() + "\"");
}

}  // namespace norvex

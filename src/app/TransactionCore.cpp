/*
 * Builds signed requests and returns them as bytes. A typical GetRequest method checks its input,
 * often against the chain, fills a data structure and hands its params to Build, which stamps the
 * time, signs and serialises. They share the signer id and key pair stored by SetPrivateKey, so
 * that call comes before requests meant to be signed with the account's key. Checks go through
 * Require, and a failed one ends the method before anything is signed. Methods that read chains
 * directly hold Blockchain.Monitor() meanwhile; the Light variants work from values the caller
 * already has.
 */
#include "app/TransactionCore.h"

#include <cmath>
#include <ctime>

#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "crypto/BinaryValues.h"
#include "crypto/HashValues.h"
#include "crypto/RandomString.h"
#include "crypto/Rsa.h"
#include "lib/Amount.h"
#include "lib/Lookup.h"
#include "lib/Types.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesStorage.h"
#include "queries/QueriesTokens.h"
#include "requests/AccountParams.h"
#include "requests/ContractParams.h"
#include "requests/NftParams.h"
#include "requests/ParamHelpers.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"
#include "requests/StorageParams.h"
#include "requests/TokenParams.h"

namespace norvex {
namespace {

// Days from the zero of TDateTime to 1 January 1970. A value of 25570.5 is therefore 1.5 days into
// Unix time, noon on 2 January 1970.
constexpr double kUnixEpochDays = 25569.0;
constexpr const char* kTextInvalidKey = "Invalid private key";
constexpr const char* kTextImportedElsewhere = "Account was imported to another device";
constexpr const char* kTextStakeNotCompleted = "Stake is not completed";

using TIcoBlock = TDataBlock<TBlockIco>;
using THoldingBlock = TDataBlock<TBlockOwnedToken>;

// Callers use this to refuse text made of blanks alone or to measure its real length. The requests
// themselves carry the text as the caller gave it, with any surrounding blanks.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// An id of zero or below, or an item with no state block, gives a default state instead of an
// error. Callers notice it through their own checks on the owner or the condition code, so those
// checks must stay.
TBlockDataNftItemState ItemState(TBlockchain& chain, int64_t ItemID) {
  TDynamicBlock<TBlockDataNftItemState> state{};
  if (ItemID <= 0 || !chain.Chain<TNftItemsStateChain>().TryGet(ItemID, state)) return {};
  return state.Data;
}

}  // namespace

// TDateTime holds days as a floating-point number, so a whole second may come out slightly short.
// Rounding to the nearest second keeps it, where a plain cast could lose one.
TUnixTime LocalDateTimeToUnix(TDateTime Value) {
  // The local wall-clock time as if it were UTC, then mktime finds the real instant.
  const auto wall = static_cast<time_t>(std::llround((Value - kUnixEpochDays) * 86400.0));
  std::tm parts{};
  gmtime_r(&wall, &parts);
  // gmtime_r leaves this at 0, which would make mktime read the time as standard time and miss by
  // the daylight saving shift in summer. With -1 mktime works out for itself whether the shift
  // applies on that date.
  parts.tm_isdst = -1;
  return TUnixTime{static_cast<int64_t>(mktime(&parts))};
}

// The reverse of LocalDateTimeToUnix: local clock fields are read back as if they were UTC. In a
// zone two hours ahead, instant 0 becomes 7200 seconds of wall time, or about 25569.0833. When
// clocks go back, two instants share one local value, so a round trip through both functions may
// differ by that shift.
TDateTime UnixToLocalDateTime(TUnixTime Value) {
  const auto instant = static_cast<time_t>(Value.Data);
  std::tm parts{};
  localtime_r(&instant, &parts);
  const time_t wall = timegm(&parts);
  return static_cast<double>(wall) / 86400.0 + kUnixEpochDays;
}

TTransactionCore::TTransactionCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore)
    : Blockchain(Blockchain), QueriesCore(QueriesCore) {}

// Copies the key, so the caller's buffer need not outlive the call. The fields are set before the
// check because CheckKey reads them, and they stay set if it throws. Light mode skips the
// comparison with the registered key.
void TTransactionCore::SetPrivateKey(int64_t SignerID, std::span<const uint8_t> PrivateKey) {
  FSignerID = SignerID;
  FPrivateKey.assign(PrivateKey.begin(), PrivateKey.end());
  FPublicKey = DerivePublicKey(FPrivateKey);
  if (!Blockchain.LightMode()) CheckKey();
}

// Compares the public key derived from the stored private key with the one the account has now.
// They differ when the key was wrong from the start or when the account's key was replaced later,
// which is why the message names both causes. Without a signer or a key there is nothing to
// compare, and the method returns quietly.
void TTransactionCore::CheckKey() {
  if (FSignerID == 0 || FPrivateKey.empty()) return;
  const std::vector<uint8_t> current =
      QueriesCore.Account().GetPublicKey(static_cast<int32_t>(FSignerID));
  // Both sides go through TPublicKey::Create, so they are compared in the same form and not as raw
  // byte vectors.
  Require(TPublicKey::Create(FPublicKey) == TPublicKey::Create(current),
          std::string(kTextInvalidKey) + "\n\n" + kTextImportedElsewhere);
}

// The common last step of the request methods. SenderID goes into the request, while the signature
// is made for FSignerID, so the two may differ. Contract and Method are plain text names that
// choose the operation, and Params must already be serialised for that operation.
TTransactionCore::TBytes TTransactionCore::Build(int32_t SenderID, const std::string& UserRandomKey,
                                                 const std::string& Contract,
                                                 const std::string& Method,
                                                 const std::string& Params) {
  TRequest request;
  request.SenderID = SenderID;
  request.UserRandomKey = UserRandomKey;
  request.TimeEvent = TUnixTime::Get();
  request.Contract = Contract;
  request.Method = Method;
  request.Params = Params;
  // Checked again for every request, not just in SetPrivateKey: the account's key may have changed
  // on the chain since then, and a signature with the old one would no longer match.
  if (!FPrivateKey.empty() && !Blockchain.LightMode()) CheckKey();
  return SignRequest(request, FSignerID, FPrivateKey).ToBytes();
}

// The params carry a hash of the password bytes, not the password. Two new client addresses are
// generated on each call, so building the same registration twice gives different requests.
TTransactionCore::TBytes TTransactionCore::GetRequestRegistrationLight(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Email,
    const std::string& Password, const std::string& /*PassPhrase*/, int32_t ReferID) {
  TDataRegistrationLight data;
  data.Email = Email;
  data.PasswordHash = TBlockHash::Create(Password.data(), static_cast<uint32_t>(Password.size()));
  data.ReferID = ReferID;
  data.ClientAddress1 = TAddress::GenerateNew();
  data.ClientAddress2 = TAddress::GenerateNew();
  return Build(AccountID, UserRandomKey, "Accounts", "RegistrationLight",
               DataRegistrationLightToParams(data));
}

// Hashes the password in the same way as GetRequestRegistrationLight. Change the two together, or
// a sign-in would carry a hash that differs from the registered one. The e-mail takes no part: the
// account is named by its id.
TTransactionCore::TBytes TTransactionCore::GetRequestSignInto(int32_t AccountID,
                                                              const std::string& UserRandomKey,
                                                              const std::string& /*Email*/,
                                                              const std::string& Password) {
  TDataSignInto data;
  data.AccountID = AccountID;
  data.PasswordHash = TBlockHash::Create(Password.data(), static_cast<uint32_t>(Password.size()));
  return Build(AccountID, UserRandomKey, "Accounts", "SignInto", DataSignIntoToParams(data));
}

// Signs with the key in use and announces the new one. It cannot go through Build, because the
// envelope has to be altered between signing and serialising, so the time stamp and the key check
// are repeated here. The stored key stays as it was: call SetPrivateKey before signing with the
// new one.
TTransactionCore::TBytes TTransactionCore::GetRequestSetAccountKey(
    int32_t AccountID, std::span<const uint8_t> PrivateKey) {
  const std::vector<uint8_t> newPublic = DerivePublicKey(PrivateKey);
  TRequest request;
  request.SenderID = AccountID;
  request.TimeEvent = TUnixTime::Get();
  request.Contract = "Accounts";
  request.Method = "SetKey";
  request.Params = DataSetKeyToParams(TDataSetKey::Create(AccountID, newPublic));
  if (!FPrivateKey.empty() && !Blockchain.LightMode()) CheckKey();
  TRequestSign envelope = SignRequest(request, FSignerID, FPrivateKey);
  // Set after SignRequest on purpose: the signature is made with the old private key, while the
  // envelope shows the new public key.
  envelope.PublicKey = newPublic;
  return envelope.ToBytes();
}

// The text is parsed into a TAddress before it enters the params, so the request holds the parsed
// form rather than the caller's string.
TTransactionCore::TBytes TTransactionCore::GetRequestSetAccountAddress(int32_t AccountID,
                                                                       const std::string& Address) {
  TDataSetAddress data;
  data.AccountID = AccountID;
  data.Address = TAddress::FromString(Address);
  return Build(AccountID, "", "Accounts", "SetAddress", DataSetAddressToParams(data));
}

// The monitor is held from the first check to the signed bytes, so the duplicate search and the
// request see the same chain. Dates arrive as local time and are sent as Unix time, and an end
// equal to the start is accepted.
TTransactionCore::TBytes TTransactionCore::GetRequestCrowdsale(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Name,
    const std::string& ShortName, const std::string& Symbol, int32_t Decimals, long double Amount,
    long double Bounty, TDateTime StartDate, TDateTime EndDate, long double FiatPrice,
    int32_t FiatCurrency, int64_t ImageID) {
  const std::lock_guard lock(Blockchain.Monitor());
  RequireResult(TIcoChain::IsValidSymbol(Symbol));
  // Has to come before the cast to uint8_t below, which would turn 256 into 0 and let it pass as a
  // valid number of decimals.
  Require(Decimals >= 0 && Decimals <= 10, "incorrect asset decimals");
  // Account 1 may register an asset with a zero supply; other accounts need a positive one.
  Require(AccountID == 1 ? Amount >= 0 : Amount > 0, "wrong amount");
  Require(Bounty >= 0 && Bounty <= 100, "incorrect asset bounty");
  Require(EndDate >= StartDate, "incorrect asset period");
  Require(FiatPrice >= 0, "incorrect asset price");
  Require(FiatCurrency == 1 || FiatCurrency == 2, "incorrect asset fiat code");
  const auto decimals = static_cast<uint8_t>(Decimals);
  const TAmount max = MaxIntValue(decimals);
  // Whole tokens against whole tokens: the maximum is kept in the smallest unit.
  Require(Amount <= SafeGet(max, decimals),
          "amount overflow: max=" + AmountToString(max, decimals));
  TIcoBlock like{};
  // Looks for a similar symbol, not just an equal one. The error therefore names the symbol
  // already on the chain, which may be spelled differently from the one asked for.
  const bool duplicate = Blockchain.Chain<TIcoChain>().GetLikeBySymbol(Symbol, like);
  Require(!duplicate, "duplicate asset " + like.Data.Symbol.ToString());

  TDataIcoCategory data;
  data.Name = Name;
  data.ShortName = ShortName;
  data.Symbol = Symbol;
  data.TotalSupply = Amount;
  data.Decimals = decimals;
  data.Bounty = Bounty;
  data.FiatPrice = FiatPrice;
  data.StartDate = LocalDateTimeToUnix(StartDate);
  data.EndDate = LocalDateTimeToUnix(EndDate);
  data.FiatCurrency = static_cast<uint8_t>(FiatCurrency);
  data.ImageID = ImageID;
  data.Address = TAddress::GenerateNew();
  data.PayCategory = 0;
  return Build(AccountID, UserRandomKey, "Token", "CrowdsaleCategory",
               DataIcoCategoryToParams(data));
}

// Once the asset's latest fee record names an account, that account alone may send a new fee. The
// record is reached in steps, from symbol to asset, then to its state and its last fee, and each
// step is tried only if the one before it succeeded.
TTransactionCore::TBytes TTransactionCore::GetRequestIcoFee(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Symbol,
    int32_t RecipientFeeID, long double InnerFee, long double OuterFee) {
  const std::lock_guard lock(Blockchain.Monitor());
  TIcoBlock ico{};
  Require(Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol, ico), "unknown ico project " + Symbol);
  TDynamicBlock<TBlockStateIco> state{};
  if (Blockchain.Chain<TStateIcoChain>().TryGet(ico.ID, state) && state.Data.ValidLastFee()) {
    TDataBlock<TBlockIcoFee> fee{};
    if (Blockchain.Chain<TIcoFeeChain>().TryGet(state.Data.LastFee, fee) && fee.Data.AccountID != 0)
      Require(AccountID == fee.Data.AccountID,
              "only owner can (" + std::to_string(fee.Data.AccountID) + ")");
  }
  TDataIcoFee data;
  data.IcoID = static_cast<int32_t>(ico.ID);
  data.AccountID = RecipientFeeID;
  data.InnerFee = InnerFee;
  data.OuterFee = OuterFee;
  data.AccountAddress = TAddress::GenerateNew();
  return Build(AccountID, UserRandomKey, "Token", "SetTokenFee", DataIcoFeeToParams(data));
}

// Changes the price, currency and image of an existing asset. The sender must be the owner written
// in the asset's own block, and the refusal names that owner. The currency codes allowed are the
// same two as in GetRequestCrowdsale.
TTransactionCore::TBytes TTransactionCore::GetRequestIcoDetail(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Symbol,
    long double NewPrice, int32_t FiatCurrency, int64_t ImageID) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(FiatCurrency == 1 || FiatCurrency == 2, "incorrect asset fiat code");
  TIcoBlock ico{};
  Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol, ico);
  Require(ico.Data.OwnerID == AccountID,
          "only owner can (" + std::to_string(ico.Data.OwnerID) + ")");
  TDataIcoDetail data;
  data.IcoID = ico.ID;
  data.Price = NewPrice;
  data.FiatCurrency = static_cast<uint8_t>(FiatCurrency);
  data.ImageID = ImageID;
  return Build(AccountID, UserRandomKey, "Token", "SetTokenDetail", DataIcoDetailToParams(data));
}

// The receiver is given either by address or by client id, and the address wins when both are
// present. An address has to lead to an existing holding. A client id may have none yet: ToTokenID
// is then 0, and ToClientID with the newly generated address describes the receiver.
TTransactionCore::TBytes TTransactionCore::GetRequestMineCoin(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Symbol,
    int32_t ClientID, const std::string& ClientAddress, long double Amount) {
  const std::lock_guard lock(Blockchain.Monitor());
  TIcoBlock ico{};
  Require(Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol, ico), "unknown coin " + Symbol);
  // Assets of another token type get the same message as a symbol that does not exist, since
  // mining applies to coins.
  Require(ico.Data.TokenType == TTokenType::Coin, "unknown coin " + Symbol);
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  THoldingBlock target{};
  bool found = false;
  if (!ClientAddress.empty()) {
    found = holdings.GetTokenByAddress(ClientAddress, target);
    Require(found, "unknown address");
  } else {
    found = holdings.GetTokenByAccount(ClientID, static_cast<int32_t>(ico.ID), target);
    if (!found) Require(ClientID != 0, "unknown client");
  }
  // Matters for the address path: the address may lead to a holding of some other asset, while the
  // lookup by client already includes the asset's id.
  if (found) Require(target.Data.IcoID == ico.ID, "unknown coin");
  TDataMineToken data;
  data.IcoID = static_cast<int32_t>(ico.ID);
  data.ToTokenID = found ? static_cast<int32_t>(target.ID) : 0;
  data.ToClientID = ClientID;
  data.Amount = Amount;
  data.ClientAddress = TAddress::GenerateNew();
  return Build(AccountID, UserRandomKey, "Token", "Mine", DataMineTokenToParams(data));
}

// Two accounts may burn from a holding: its owner and the owner of the asset. If account 3 issued
// the token and account 7 holds it, both 3 and 7 pass when FromClientID is 7, and account 9 is
// refused.
TTransactionCore::TBytes TTransactionCore::GetRequestBurnToken(int32_t AccountID,
                                                               const std::string& Symbol,
                                                               int32_t FromClientID,
                                                               long double Amount) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(AccountID != 0, "unknown account");
  TIcoBlock ico{};
  Require(Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol, ico), "unknown token");
  THoldingBlock holding{};
  Require(Blockchain.Chain<TOwnedTokenChain>().GetTokenByAccount(
              FromClientID, static_cast<int32_t>(ico.ID), holding),
          "unknown token");
  Require(AccountID == holding.Data.OwnerID || AccountID == ico.Data.OwnerID, "foreign token");
  TDataTokenBurn data;
  data.FromTokenID = static_cast<int32_t>(holding.ID);
  data.Amount = Amount;
  return Build(AccountID, "", "Token", "Burn", DataTokenBurnToParams(data));
}

// The asset's owner forges to someone else, so a receiver equal to the owner is refused before the
// sender is checked. The asset is given by id here, not by symbol, and the holdings of both sides
// are looked up through the queries with that same id.
TTransactionCore::TBytes TTransactionCore::GetRequestForging(int32_t AccountID, int32_t SymbolID,
                                                             int32_t ToClientID, long double Amount,
                                                             long double Commission) {
  const queries::TIco ico = QueriesCore.Tokens().GetIco(SymbolID);
  Require(ico.ID != 0, "unknown symbol");
  Require(ToClientID != 0, "unknown bayer");
  Require(ico.Owner != ToClientID, "yourself");
  Require(ico.Owner == AccountID, "foreign token");
  Require(Amount > 0, "wrong amount");
  TDataTokenForging data;
  data.FromTokenID =
      static_cast<int32_t>(QueriesCore.Tokens().GetTokenBy(AccountID, int64_t{SymbolID}));
  data.ToTokenID =
      static_cast<int32_t>(QueriesCore.Tokens().GetTokenBy(ToClientID, int64_t{SymbolID}));
  data.ToClientID = ToClientID;
  data.Amount = Amount;
  data.Commission = Commission;
  data.ClientAddress = TAddress::GenerateNew();
  return Build(AccountID, "", "Token", "Forging", DataTokenForgingToParams(data));
}

// Each side is found by address or, when its address is empty, by client id. A source found by
// address also decides the asset, and TokenSymbol is then not consulted. The source must exist,
// but the receiver may have no holding yet, in which case ToTokenID is 0.
TTransactionCore::TBytes TTransactionCore::GetRequestTransferToken(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& TokenSymbol,
    const std::string& FromAddress, const std::string& ToAddress, int32_t FromClientID,
    int32_t ToClientID, long double Amount) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(AccountID != 0, "unknown account");
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  auto& icos = Blockchain.Chain<TIcoChain>();
  TIcoBlock ico{};
  THoldingBlock source{};
  if (holdings.GetTokenByAddress(FromAddress, source)) {
    Require(icos.TryGet(source.Data.IcoID, ico), "unknown token");
  } else {
    // An address that was given but not found is an error. Falling through to the symbol and
    // client id would move funds from a holding the caller did not name.
    Require(FromAddress.empty(), "unknown address");
    Require(icos.GetBySymbol(TokenSymbol, ico), "unknown token");
    Require(holdings.GetTokenByAccount(FromClientID, static_cast<int32_t>(ico.ID), source),
            "unknown token");
  }
  THoldingBlock target{};
  bool found = holdings.GetTokenByAddress(ToAddress, target);
  if (!found) {
    // The same rule for the receiver: a mistyped address must not quietly turn into a transfer to
    // the client id.
    Require(ToAddress.empty(), "unknown address");
    found = holdings.GetTokenByAccount(ToClientID, static_cast<int32_t>(ico.ID), target);
  }
  // A target found by address may hold another asset. Without this check the amount would be
  // counted in one asset and sent to a holding of a different one.
  if (found) Require(target.Data.IcoID == source.Data.IcoID, "different tokens");
  Require(!found || target.ID != source.ID, "transfer yourself");
  if (ico.Data.TokenType == TTokenType::Token)
    Require(source.Data.OwnerID == FromClientID, "foreign token");
  // The amount is converted to the smallest units of the asset first. With two decimals, 0.001
  // comes to 0 units, and the request is refused although the number given is above zero.
  Require(ico.Data.ToAmount(Amount) != 0, "amount is less than the allowable");

  TDataTokenTransfer data;
  data.FromTokenID = static_cast<int32_t>(source.ID);
  data.ToTokenID = found ? static_cast<int32_t>(target.ID) : 0;
  data.ToClientID = ToClientID;
  data.Amount = Amount;
  data.ClientAddress = TAddress::GenerateNew();
  return Build(AccountID, UserRandomKey, "Token", "Transfer", DataTokenTransferToParams(data));
}

// For callers that already know the token ids: they are taken as given, with no lookup of
// holdings, and FromClientID is also the sender. The resulting operation is the same as in
// GetRequestTransferToken.
TTransactionCore::TBytes TTransactionCore::GetRequestTransferToken2(
    const std::string& UserRandomKey, int32_t FromClientID, int32_t FromTokenID, int32_t ToClientID,
    int32_t ToTokenID, long double Amount) {
  TDataTokenTransfer data;
  data.FromTokenID = FromTokenID;
  data.ToTokenID = ToTokenID;
  data.ToClientID = ToClientID;
  data.Amount = Amount;
  data.ClientAddress = TAddress::GenerateNew();
  return Build(FromClientID, UserRandomKey, "Token", "Transfer", DataTokenTransferToParams(data));
}

// Turns a symbol into the id of the sender's own holding, because the stake refers to the holding
// and not to the asset. A delegate id of 0 means no delegate. StakeDays is passed on as given, and
// 0 is later read by CheckStakeTerm as the default term.
TTransactionCore::TBytes TTransactionCore::GetRequestStakeToken(int32_t AccountID,
                                                                const std::string& TokenSymbol,
                                                                long double Amount,
                                                                int32_t DelegateAccountID,
                                                                int32_t StakeDays) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(AccountID != 0, "unknown account");
  TIcoBlock ico{};
  Require(Blockchain.Chain<TIcoChain>().GetBySymbol(TokenSymbol, ico), "unknown token");
  THoldingBlock holding{};
  Require(Blockchain.Chain<TOwnedTokenChain>().GetTokenByAccount(
              AccountID, static_cast<int32_t>(ico.ID), holding),
          "unknown token");
  Require(DelegateAccountID >= 0, "invalid delegate account");
  TDataStake data;
  data.TokenID = static_cast<int32_t>(holding.ID);
  data.Amount = Amount;
  data.DelegateAccountID = DelegateAccountID;
  data.StakeDays = StakeDays;
  return Build(AccountID, "", "Token", "Stake", DataStakeToParams(data));
}

// Sends the same operation as GetRequestStakeToken, but the caller supplies the holding's id, so
// no chain is read to find it. The id is narrowed to 32 bits for the params.
TTransactionCore::TBytes TTransactionCore::GetRequestStakeTokenLight(int32_t AccountID,
                                                                     int64_t TokenID,
                                                                     long double Amount,
                                                                     int32_t DelegateAccountID,
                                                                     int32_t StakeDays) {
  Require(AccountID != 0, "unknown account");
  Require(DelegateAccountID >= 0, "invalid delegate account");
  TDataStake data;
  data.TokenID = static_cast<int32_t>(TokenID);
  data.Amount = Amount;
  data.DelegateAccountID = DelegateAccountID;
  data.StakeDays = StakeDays;
  return Build(AccountID, "", "Token", "Stake", DataStakeToParams(data));
}

// The term binds delegated stakes on the main network; elsewhere, or without a delegate, the stake
// may be withdrawn at once. Both unstake methods call this, one with values from the chain and one
// with values from the screen.
void TTransactionCore::CheckStakeTerm(int64_t DelegateAccountID, uint32_t StakeDays,
                                      TUnixTime StakeTime) {
  if (Blockchain.Network() != "mainnet" || DelegateAccountID == 0) return;
  const int64_t term = StakeDays == 0 ? kDefaultStakeDays : StakeDays;
  // Integer division counts full days. After 29 days and 23 hours the result is 29, so a 30-day
  // stake is refused until 2592000 seconds have passed.
  const int64_t days = (TUnixTime::Get().Data - StakeTime.Data) / 86400;
  Require(days >= term, kTextStakeNotCompleted);
}

// Finds the stake on the chain and requires that the sender owns the holding it was made from. The
// term is checked first, so an unfinished stake reports that before an ownership problem. Whether
// the stake was found is kept in a flag and tested afterwards.
TTransactionCore::TBytes TTransactionCore::GetRequestUnstakeToken(int32_t AccountID,
                                                                  int32_t StakingID) {
  const std::lock_guard lock(Blockchain.Monitor());
  TDataBlock<TBlockStaking> stake{};
  const bool exists = StakingID > 0 && Blockchain.Chain<TStakingChain>().TryGet(StakingID, stake);
  CheckStakeTerm(stake.Data.DelegateAccountID, stake.Data.StakeDays, stake.TimeEvent);
  Require(AccountID != 0, "unknown account");
  Require(exists, "unknown staking");
  THoldingBlock holding{};
  // The stake block names a holding, not an account, so the owner has to be read from the holding.
  Blockchain.Chain<TOwnedTokenChain>().TryGet(stake.Data.TokenID, holding);
  Require(holding.Data.OwnerID == AccountID, "invalid staking account");
  TDataUnstake data;
  data.StakingID = StakingID;
  return Build(AccountID, "", "Token", "Unstake", DataUnstakeToParams(data));
}

// Works from the stake as the screens hold it. StakeDate is local time there and is converted back
// to Unix time for the term check. A negative StakeDays would become a huge unsigned term and be
// refused for a delegated stake on the main network.
TTransactionCore::TBytes TTransactionCore::GetRequestUnstakeTokenLight(int32_t AccountID,
                                                                       const TStaking& Staking) {
  CheckStakeTerm(Staking.DelegateAccountID, static_cast<uint32_t>(Staking.StakeDays),
                 LocalDateTimeToUnix(Staking.StakeDate));
  Require(AccountID != 0, "unknown account");
  TDataUnstake data;
  data.StakingID = static_cast<int32_t>(Staking.ID);
  return Build(AccountID, "", "Token", "Unstake", DataUnstakeToParams(data));
}

// The asset's owner sells from its own holding, so the request is an ordinary Transfer with the
// owner as sender. It applies to assets of type Token, not to coins. The symbol is repeated in the
// messages to show which asset was refused.
TTransactionCore::TBytes TTransactionCore::GetRequestBuyToken(
    int32_t AccountID, const std::string& UserRandomKey, const std::string& Symbol,
    int32_t ToClientID, const std::string& ClientAddress, long double Amount) {
  const std::lock_guard lock(Blockchain.Monitor());
  TIcoBlock ico{};
  Require(Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol, ico), "unknown token " + Symbol);
  Require(ico.Data.TokenType == TTokenType::Token, "foreign token " + Symbol);
  Require(ico.Data.OwnerID == AccountID, "foreign token " + Symbol);
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  THoldingBlock source{};
  Require(holdings.GetTokenByAccount(AccountID, static_cast<int32_t>(ico.ID), source),
          "unknown token " + Symbol);
  THoldingBlock target{};
  int32_t targetID = 0;
  // The client's holding is tried first, and the address is looked up only when there is none. If
  // neither leads to a holding, targetID stays 0 and ToClientID alone names the buyer, unlike
  // GetRequestTransferToken, where an unmatched address is an error.
  if (holdings.GetTokenByAccount(ToClientID, static_cast<int32_t>(ico.ID), target) ||
      holdings.GetTokenByAddress(ClientAddress, target))
    targetID = static_cast<int32_t>(target.ID);
  TDataTokenTransfer data;
  data.FromTokenID = static_cast<int32_t>(source.ID);
  data.ToTokenID = targetID;
  data.ToClientID = ToClientID;
  data.Amount = Amount;
  data.ClientAddress = TAddress::GenerateNew();
  return Build(AccountID, UserRandomKey, "Token", "Transfer", DataTokenTransferToParams(data));
}

// There is no account parameter: the sender is the owner read from the holding. The signature
// still comes from the stored signer, so the stored key should belong to that owner.
TTransactionCore::TBytes TTransactionCore::GetRequestRoyalty(int32_t TokenID,
                                                             const std::string& HoldersSymbol) {
  const std::lock_guard lock(Blockchain.Monitor());
  THoldingBlock holding{};
  Require(TokenID > 0 && Blockchain.Chain<TOwnedTokenChain>().TryGet(TokenID, holding),
          "unknown token");
  TDataRoyalty data;
  data.TokenID = TokenID;
  data.HoldersSymbol = HoldersSymbol;
  return Build(holding.Data.OwnerID, "*", "Token", "Royalty", DataRoyaltyToParams(data));
}

TTransactionCore::TBytes TTransactionCore::GetRequestUpdate(int32_t AccountID,
                                                            const std::string& NodeIdentity,
                                                            const std::string& UpdatePath) {
  TDataUpdate data;
  data.NodeIdentity = NodeIdentity;
  data.UpdatePath = UpdatePath;
  return Build(AccountID, "*", "Update", "SetUpdate", DataUpdateToParams(data));
}

// The identity is the unique key of a storage. A StorageID of 0 in the query's answer means that
// none is registered under it, and the request can go ahead.
TTransactionCore::TBytes TTransactionCore::GetRequestAddStorage(int32_t AccountID,
                                                                const std::string& Identity,
                                                                const std::string& Name,
                                                                const std::string& EndPoint,
                                                                int64_t SizeKb) {
  Require(!Name.empty(), "wrong name");
  Require(!Identity.empty(), "wrong Identity");
  Require(QueriesCore.Storage().GetStorage(Identity).StorageID == 0, "storage already exists");
  TDataStorage data;
  data.Identity = Identity;
  data.Name = Name;
  data.EndPoint = EndPoint;
  data.SizeKb = SizeKb;
  return Build(AccountID, "*", "Storage", "AddStorage", DataStorageToParams(data));
}

// Needs a storage that exists and belongs to the sender. The request then refers to it by the id
// found, not by the identity text.
TTransactionCore::TBytes TTransactionCore::GetRequestChangeStorage(int32_t AccountID,
                                                                   const std::string& Identity,
                                                                   int64_t SizeKb, int32_t Flags) {
  const queries::TStorage storage = QueriesCore.Storage().GetStorage(Identity);
  Require(storage.StorageID != 0, "unknown storage");
  Require(storage.OwnerID == AccountID, "not owned storage");
  // The new size must be larger than what is used: with 500 KB taken, 500 is refused and 501
  // passes. A size of zero or below skips the comparison and is passed on as given.
  if (SizeKb > 0) Require(storage.UsedKb < SizeKb, "size is used");
  TDataChangeStorage data;
  data.StorageID = storage.StorageID;
  data.SizeKb = SizeKb;
  // A value of -1 keeps the current flags. They are copied from the storage because the request
  // always carries a full set.
  data.Flags = Flags == -1 ? storage.Flags : Flags;
  return Build(AccountID, "*", "Storage", "ChangeStorage", DataChangeStorageToParams(data));
}

// Passes the file's description on as given. The pay category is not a parameter: files added this
// way always go with category 1.
TTransactionCore::TBytes TTransactionCore::GetRequestAddFile(
    int32_t AccountID, const std::string& FileIdentity, const std::string& FileName,
    const std::string& Description, int64_t FileSize, const std::string& FileHash,
    uint8_t FileCategory) {
  TDataFileCategory data;
  data.Identity = FileIdentity;
  data.FileName = FileName;
  data.Description = Description;
  data.FileSize = FileSize;
  data.FileHash = FileHash;
  data.FileCategory = FileCategory;
  data.PayCategory = 1;
  return Build(AccountID, "*", "Storage", "AddFileCategory", DataFileCategoryToParams(data));
}

// Refuses a note made of blanks alone. Other notes keep their leading and trailing blanks, since
// the original text goes into the request.
TTransactionCore::TBytes TTransactionCore::GetRequestAddNote(int32_t AccountID,
                                                             const std::string& Note,
                                                             const std::string& Hashtags,
                                                             int32_t Flags) {
  Require(!Trim(Note).empty(), "empty note");
  TDataNote data;
  data.Note = Note;
  data.Hashtags = Hashtags;
  data.Flags = Flags;
  return Build(AccountID, "*", "Notes", "AddNote", DataNoteToParams(data));
}

// The URI must be new, as contracts are told apart by it; the name may repeat. The fee and params
// are fixed texts, the same for every contract added here.
TTransactionCore::TBytes TTransactionCore::GetRequestAddContract(int32_t AccountID,
                                                                 const std::string& Name,
                                                                 const std::string& URI,
                                                                 const std::string& SourceHash,
                                                                 const std::string& Agent) {
  Require(!Trim(Name).empty(), "empty name");
  Require(!Trim(URI).empty(), "empty uri");
  Require(QueriesCore.Contracts().GetContract(URI, false).ID == 0,
          "duplicate contract \"" + URI + "\"");
  TDataContract data;
  data.Name = Name;
  data.URI = URI;
  data.SourceHash = SourceHash;
  int64_t agentID = 0;
  // The agent may be given as an account id or as an address. A number is used as it stands,
  // without looking the account up. Other text is searched as an address and replaced by the id
  // found; if nothing is found, the agent is left unset and the request is still built.
  if (TryParamToInt64(Agent, agentID)) {
    data.Agent = Agent;
  } else {
    const int32_t byAddress = QueriesCore.Account().GetByAddress(Agent);
    if (byAddress > 0) data.Agent = std::to_string(byAddress);
  }
  data.Fee = "1000";
  data.Params = "10000";
  return Build(AccountID, "*", "Contract", "AddContract", DataContractToParams(data));
}

// The contract name becomes the last part of the URI, hence the narrow set of characters. The name
// pay_1 passes, Pay1 fails on the capital letter, and abc is too short. Uniqueness is then checked
// by GetRequestAddContract on the full URI, so two vendors cannot share a contract name.
TTransactionCore::TBytes TTransactionCore::GetRequestAddPaymentContract(
    int32_t AccountID, const std::string& VendorName, const std::string& ContractName,
    const std::string& Agent) {
  const bool nameChars = std::all_of(ContractName.begin(), ContractName.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
  });
  Require(nameChars && ContractName.size() > 3,
          "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3");
  // Length is taken after trimming, so blanks do not help to reach four. It counts bytes, so a
  // letter that takes two bytes in UTF-8 counts as two.
  Require(Trim(VendorName).size() > 3, "Invalid vendor name: must length>3");
  return GetRequestAddContract(AccountID, VendorName, "system://payments/" + ContractName, "",
                               Agent);
}

// Calls a method of a contract added by users. Such a contract is addressed as a number sign and
// its id, for example #42, where the built-in ones go by name, and Method takes the place of the
// fixed operation name.
TTransactionCore::TBytes TTransactionCore::GetRequestDoContract(int32_t AccountID,
                                                                const std::string& Identity,
                                                                int64_t ContractID,
                                                                const std::string& Method,
                                                                const std::string& Params) {
  Require(ContractID != 0, "unknown contract");
  Require(!Trim(Method).empty(), "empty method");
  Require(!Trim(Identity).empty(), "empty identity");
  TDataDoContract data;
  data.Identity = Identity;
  data.Params = Params;
  return Build(AccountID, "*", "#" + std::to_string(ContractID), Method,
               DataDoContractToParams(data));
}

// The operation takes no params: the sending account is its whole input.
TTransactionCore::TBytes TTransactionCore::GetRequestStakingReward(int32_t AccountID) {
  return Build(AccountID, "*", "Staking", "Reward", "");
}

// Requires a name and a main data file; the promo and cover files are passed on without a check.
// The author's royalty is a percentage from 0 to 98, both ends included.
TTransactionCore::TBytes TTransactionCore::GetRequestNftForge(
    int32_t AccountID, const std::string& Name, const std::string& Description,
    const std::string& ExtraURI, const std::string& UnlockContent, bool UseUnlockContent,
    bool AvailableMarket, bool PromoIsFixed, long double AuthorRoyalty,
    std::span<const int64_t> CoauthorsAccounts, std::span<const long double> CoauthorsRoyalty,
    uint64_t Supply, const std::string& PairsKeys, int64_t DataFileID, int64_t PromoFileID,
    int64_t CoverFileID) {
  Require(!Trim(Name).empty(), "empty name");
  Require(AuthorRoyalty >= 0 && AuthorRoyalty <= 98, "wrong author royalty");
  Require(DataFileID > 0, "wrong file");
  TDataNftForge data;
  data.Coauthors.Init(CoauthorsAccounts, CoauthorsRoyalty);
  data.Name = Name;
  data.Description = Description;
  data.DataURI = ExtraURI;
  data.DataFileID = DataFileID;
  data.PromoFileID = PromoFileID;
  data.CoverFileID = CoverFileID;
  data.UnlockContent = UnlockContent;
  data.TotalSupply = Supply;
  // The three options share one byte as bits 1, 2 and 4. Unlockable content with a fixed promo
  // gives 1 + 4 = 5. A new option needs the next free bit, 8.
  data.Flags = static_cast<uint8_t>((UseUnlockContent ? 1 : 0) | (AvailableMarket ? 2 : 0) |
                                    (PromoIsFixed ? 4 : 0));
  data.AuthorRoyalty = AuthorRoyalty;
  data.PairsKeys = PairsKeys;
  return Build(AccountID, "*", "NFT", "Forge", DataNftForgeToParams(data));
}

// Checks that the nft has room for Amount more items. The two lookups are not required to succeed:
// where one finds nothing, the default values go into the comparison with the supply.
TTransactionCore::TBytes TTransactionCore::GetRequestNftForgeItem(int32_t AccountID, int64_t NftID,
                                                                  uint64_t Amount,
                                                                  const std::string& KeyPairs) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(Amount != 0, "invalid amount");
  TDataBlock<TBlockDataNft> nft{};
  if (NftID > 0) Blockchain.Chain<TNftChain>().TryGet(NftID, nft);
  TDynamicBlock<TBlockDataNftState> state{};
  if (NftID > 0) Blockchain.Chain<TNftStateChain>().TryGet(NftID, state);
  // Unsigned, as the contract counts: a sum past the range wraps and is refused.
  const uint64_t wanted = state.Data.LastItemNumber + Amount;
  // With 8 items forged and a supply of 10, two more pass and three give 11, which is refused. An
  // Amount of 2^64 - 1 wraps the sum to 7, which is less than Amount, so the first half of the
  // condition catches it.
  Require(wanted >= Amount && nft.Data.TotalSupply >= wanted, "limited supply");
  TDataNftForgeItem data;
  data.NftID = NftID;
  data.Amount = Amount;
  data.Pairs = KeyPairs;
  return Build(AccountID, "*", "NFT", "ForgeItem", DataNftForgeItemToParams(data));
}

// The owner is read from the item's state under the monitor. An item without state shows the
// default owner and fails for a sender with another id.
TTransactionCore::TBytes TTransactionCore::GetRequestNftBurn(int32_t AccountID, int32_t ItemID) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(ItemID > 0, "wrong nft");
  Require(ItemState(Blockchain, ItemID).OwnerID == AccountID, "not owned");
  TDataNftBurn data;
  data.ItemID = ItemID;
  return Build(AccountID, "*", "NFT", "Burn", DataNftBurnToParams(data));
}

// The item may change hands when it is not in the middle of a sale. Request, approved and sale are
// missing from the list below: in those conditions a bid is pending, and a transfer would change
// the owner underneath it.
TTransactionCore::TBytes TTransactionCore::GetRequestNftTransfer(int32_t AccountID, int32_t ItemID,
                                                                 int32_t ToAccountID) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(ItemID > 0, "wrong nft item");
  Require(ToAccountID > 0, "wrong account");
  const TBlockDataNftItemState state = ItemState(Blockchain, ItemID);
  Require(state.OwnerID == AccountID, "not owned");
  Require(ToAccountID != state.OwnerID, "owned");
  const uint8_t c = state.ConditionCode;
  Require(c == CONDITION_CODE_NONE || c == CONDITION_CODE_AVAILABLE ||
              c == CONDITION_CODE_REJECTED || c == CONDITION_CODE_SOLD ||
              c == CONDITION_CODE_CANCELLED,
          "condition forbidden");
  TDataNftTransfer data;
  data.ItemID = ItemID;
  data.ToAccountID = ToAccountID;
  return Build(AccountID, "*", "NFT", "Transfer", DataNftTransferToParams(data));
}

// Places an item that its owner has made available with a dealer. This is the way to the request
// condition, which GetRequestNftSetState refuses to set directly.
TTransactionCore::TBytes TTransactionCore::GetRequestNftAddBid(
    int32_t AccountID, int64_t ItemID, int64_t Number, const std::string& Currency,
    long double PriceMin, long double Bonus, const std::string& AuctionPeriod,
    const std::string& Ref) {
  const std::lock_guard lock(Blockchain.Monitor());
  Require(ItemID > 0, "wrong nft item");
  // The result is not used here. The call stands for what it does itself, so it should not be
  // dropped as idle.
  QueriesCore.Contracts().GetMarketContract(AccountID, true);
  Require(ItemState(Blockchain, ItemID).ConditionCode == CONDITION_CODE_AVAILABLE,
          "condition forbidden");
  TDataBlock<TBlockDataNftBid> bid{};
  // Bid numbers are chosen by the sender and are unique per account: accounts 7 and 8 may both
  // have a bid number 5, but account 7 cannot use it twice.
  Require(!Blockchain.Chain<TNftBidsChain>().TryGetByNumber(AccountID,
                                                            static_cast<uint64_t>(Number), bid),
          "duplicate bid number");
  TDataNftBid data;
  data.ItemID = ItemID;
  data.Number = Number;
  data.Currency = Currency;
  data.PriceMin = PriceMin;
  data.Bonus = Bonus;
  data.AuctionStart = TUnixTime{0};
  data.AuctionPeriod = AuctionPeriod;
  data.Ref = Ref;
  return Build(AccountID, "*", "NFT", "AddBid", DataNftBidToParams(data));
}

// Decides in two steps: the first switch says whether the current condition may change to the new
// one, the second who may ask for it. A new condition code has to be added to both. Setting the
// condition the item already has is refused first.
TTransactionCore::TBytes TTransactionCore::GetRequestNftSetState(int32_t AccountID, int64_t ItemID,
                                                                 uint8_t StateCode) {
  const std::lock_guard lock(Blockchain.Monitor());
  const TBlockDataNftItemState state = ItemState(Blockchain, ItemID);
  const uint8_t current = state.ConditionCode;
  Require(StateCode != current, "already nft condition");
  const auto allowed = [&](std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), StateCode) != codes.end();
  };
  bool move = false;
  // The usual path of a sale is available, request, approved, sale, sold. Rejected, sold and
  // cancelled end a sale, and from them the item can go back to none or available. A current code
  // not listed here leaves move false, so nothing is allowed from it.
  switch (current) {
    case CONDITION_CODE_NONE:
      move = allowed({CONDITION_CODE_AVAILABLE});
      break;
    case CONDITION_CODE_AVAILABLE:
      move = allowed({CONDITION_CODE_NONE, CONDITION_CODE_REQUEST});
      break;
    case CONDITION_CODE_REQUEST:
      move = allowed({CONDITION_CODE_APPROVED, CONDITION_CODE_REJECTED});
      break;
    case CONDITION_CODE_APPROVED:
      move = allowed({CONDITION_CODE_REJECTED, CONDITION_CODE_SALE, CONDITION_CODE_SOLD,
                      CONDITION_CODE_CANCELLED});
      break;
    case CONDITION_CODE_REJECTED:
    case CONDITION_CODE_SOLD:
    case CONDITION_CODE_CANCELLED:
      move = allowed({CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST});
      break;
    case CONDITION_CODE_SALE:
      move = allowed({CONDITION_CODE_SOLD, CONDITION_CODE_CANCELLED});
      break;
    default:
      break;
  }
  Require(move, "forbidden condition");
  switch (StateCode) {
    case CONDITION_CODE_NONE:
    case CONDITION_CODE_APPROVED:
    case CONDITION_CODE_REJECTED:
      Require(state.OwnerID == AccountID, "not owned");
      break;
    case CONDITION_CODE_REQUEST:
      // The table above does permit a move to request, but it needs a bid with a price and
      // currency, which this method has no room for. GetRequestNftAddBid builds that request.
      throw Exception("send bid");
    case CONDITION_CODE_SALE:
    case CONDITION_CODE_SOLD:
    case CONDITION_CODE_CANCELLED: {
      QueriesCore.Contracts().GetMarketContract(AccountID, true);
      TDataBlock<TBlockDataNftCondition> condition{};
      // The dealer is found through the chain: the item's last condition names a bid, and the bid
      // names its dealer. A bid id of 0 means that the condition is not tied to a bid, so there is
      // no dealer to compare with the sender.
      Blockchain.Chain<TNftConditionsChain>().TryGet(state.LastConditionBlock, condition);
      Require(condition.Data.BidID != 0, "invalid bid");
      TDataBlock<TBlockDataNftBid> bid{};
      Blockchain.Chain<TNftBidsChain>().TryGet(condition.Data.BidID, bid);
      Require(bid.Data.DealerID == AccountID, "invalid dealer");
      break;
    }
    default:
      break;
  }
  TDataNftState data;
  data.ItemID = ItemID;
  data.State = StateCode;
  return Build(AccountID, "*", "NFT", "SetCondition", DataNftStateToParams(data));
}

// Shared checks of the buy and payment requests; returns the id of the market contract. AccountTo
// and AccountOwner are also outputs: a zero is replaced by the account found for the address, and
// the callers put the result into their data. A null AccountOwner means the payment variant, which
// does not look at the owner.
int64_t TTransactionCore::CheckPurchase(int32_t AccountID, int64_t ItemID,
                                        const std::string& AddressTo, int64_t& AccountTo,
                                        const std::string* AddressOwner, int64_t* AccountOwner,
                                        const std::string& Currency) {
  const std::lock_guard lock(Blockchain.Monitor());
  if (AccountTo == 0) AccountTo = QueriesCore.Account().GetByAddress(AddressTo);
  Require(AccountTo != 0, "unknown account to");
  if (AccountOwner != nullptr) {
    // AddressOwner is read without a null check, so it must be given whenever AccountOwner is.
    if (*AccountOwner == 0) *AccountOwner = QueriesCore.Account().GetByAddress(*AddressOwner);
    Require(*AccountOwner != AccountTo, "owned account");
  }
  const queries::TContract market = QueriesCore.Contracts().GetMarketContract(AccountID, true);
  // A payment without an item needs no more than the receiving account and the market contract, so
  // the item, its condition and the bid are not examined.
  if (AccountOwner == nullptr && ItemID == 0) return market.ID;
  const TBlockDataNftItemState state = ItemState(Blockchain, ItemID);
  Require(state.OwnerID != AccountTo, "pay owner");
  Require(state.ConditionCode == CONDITION_CODE_SALE, "forbidden condition");
  if (AccountOwner != nullptr) Require(*AccountOwner != market.OwnerID, "market account");
  TDataBlock<TBlockDataNftCondition> condition{};
  Blockchain.Chain<TNftConditionsChain>().TryGet(state.LastConditionBlock, condition);
  TDataBlock<TBlockDataNftBid> bid{};
  // With no bid id the bid keeps its default values, and the dealer check below decides on those.
  if (condition.Data.BidID > 0) Blockchain.Chain<TNftBidsChain>().TryGet(condition.Data.BidID, bid);
  Require(bid.Data.DealerID == market.OwnerID, "foreign bid");
  // Letter case is ignored for ASCII letters, so kob matches KOB.
  Require(SameTextAscii(bid.Data.Symbol.ToString(), Currency), "different currencies");
  return market.ID;
}

// CheckPurchase has to run before the data is filled, because it may replace zero values of
// AccountTo and AccountOwner with the ids found by address. The identity is a new random string on
// each call, so two requests for the same purchase are distinct.
TTransactionCore::TBytes TTransactionCore::GetRequestNftBuy(
    int32_t AccountID, int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
    int64_t AccountTo, const std::string& AddressOwner, int64_t AccountOwner,
    const std::string& Currency, long double Amount) {
  const int64_t market = CheckPurchase(AccountID, ItemID, AddressTo, AccountTo, &AddressOwner,
                                       &AccountOwner, Currency);
  TDataNftBuy data;
  data.Identity = RandomString(32);
  data.ContractID = static_cast<int32_t>(market);
  data.Invoice = Invoice;
  data.ItemID = static_cast<int32_t>(ItemID);
  data.ToClientID = static_cast<int32_t>(AccountTo);
  data.OwnerID = static_cast<int32_t>(AccountOwner);
  data.Currency = Currency;
  data.Amount = Amount;
  return Build(AccountID, "*", "NFT", "Buy", DataNftBuyToParams(data));
}

// Unlike GetRequestNftBuy, this passes no owner to CheckPurchase, so the owner comparisons are
// skipped and an ItemID of 0 is accepted. The data has no owner field to fill either.
TTransactionCore::TBytes TTransactionCore::GetRequestNftAddPayment(
    int32_t AccountID, int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
    int64_t AccountTo, const std::string& Currency, long double Amount) {
  const int64_t market =
      CheckPurchase(AccountID, ItemID, AddressTo, AccountTo, nullptr, nullptr, Currency);
  TDataNftPayment data;
  data.Identity = RandomString(32);
  data.ContractID = static_cast<int32_t>(market);
  data.Invoice = Invoice;
  data.ItemID = static_cast<int32_t>(ItemID);
  data.ToClientID = static_cast<int32_t>(AccountTo);
  data.Currency = Currency;
  data.Amount = Amount;
  return Build(AccountID, "*", "NFT", "CreatePayment", DataNftPaymentToParams(data));
}

}  // namespace norvex

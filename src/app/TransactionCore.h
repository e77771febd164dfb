// The transaction builders: every change the user makes to the ledger becomes one signed request.
// Each builder checks its arguments against the local chain files, fills the kind's parameter
// record, signs and returns the envelope's bytes; nothing is sent here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/StakingTypes.h"
#include "blockchain/NftTypes.h"
#include "contracts/ServicePrices.h"  // the payment contract's price and receiver
#include "lib/UnixTime.h"

namespace norvex {

// Holds one signer's key and turns typed arguments into request bytes that the caller owns and has
// to deliver. The signer is shared state: SetPrivateKey comes first, and requests built after
// another SetPrivateKey call belong to the new signer. Builders differ in their arguments and
// checks, while Build takes the parts common to a request: sender, random key, contract, method
// and parameters. The class has no lock of its own, so threads sharing an object must order their
// calls themselves.
class TBlockchain;
class TQueriesCore;

// Local date-time values (days since 1899-12-30) to and from Unix seconds.
TUnixTime LocalDateTimeToUnix(TDateTime Value);
// Day 25569 is 1970-01-01, so in a UTC zone 0 gives 25569.0 and 129600 gives 25570.5, noon of the
// next day. In other zones the local offset shifts the result. An hour repeated when clocks go
// back maps two Unix times to one local value, so a round trip need not restore the input there.
TDateTime UnixToLocalDateTime(TUnixTime Value);

class TTransactionCore {
 public:
  using TBytes = std::vector<uint8_t>;

  // Both arguments are kept as references, not copies, so they must outlive this object. Reference
  // members also rule out assigning one TTransactionCore to another.
  TTransactionCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore);

  // The span does not own its bytes; they must stay valid for the length of the call.
  void SetPrivateKey(int64_t SignerID, std::span<const uint8_t> PrivateKey);
  int64_t SignerID() const { return FSignerID; }

  // In the account's detail record the referrer takes the first 4 bytes of Phone, low byte first:
  // 258 is stored as 02 01 00 00. That record has 80 bytes for the e-mail and 64 for the pass
  // phrase, which bounds what can be kept.
  TBytes GetRequestRegistrationLight(int32_t AccountID, const std::string& UserRandomKey,
                                     const std::string& Email, const std::string& Password,
                                     const std::string& PassPhrase, int32_t ReferID);
  // Getting bytes back does not mean the sign-in succeeded. The outcome is a status in the sign-in
  // record: 0 accepted, 2 no account, 309 refused.
  TBytes GetRequestSignInto(int32_t AccountID, const std::string& UserRandomKey,
                            const std::string& Email, const std::string& Password);
  // Takes the private key, although the ledger's key record has room only for a public one. An
  // account's key records form a backward list, so a new key becomes the head and older ones
  // remain reachable through FromBlock.
  TBytes GetRequestSetAccountKey(int32_t AccountID, std::span<const uint8_t> PrivateKey);
  TBytes GetRequestSetAccountAddress(int32_t AccountID, const std::string& Address);
  TBytes GetRequestCrowdsale(int32_t AccountID, const std::string& UserRandomKey,
                             const std::string& Name, const std::string& ShortName,
                             const std::string& Symbol, int32_t Decimals, long double Amount,
                             long double Bounty, TDateTime StartDate, TDateTime EndDate,
                             long double FiatPrice, int32_t FiatCurrency, int64_t ImageID);
  TBytes GetRequestIcoFee(int32_t AccountID, const std::string& UserRandomKey,
                          const std::string& Symbol, int32_t RecipientFeeID, long double InnerFee,
                          long double OuterFee);
  TBytes GetRequestIcoDetail(int32_t AccountID, const std::string& UserRandomKey,
                             const std::string& Symbol, long double NewPrice, int32_t FiatCurrency,
                             int64_t ImageID);
  // The precision of long double depends on the platform: 64 significant bits with GCC on x86, 53
  // with MSVC. With 53 bits, 9007199254740993 already rounds to 9007199254740992.
  TBytes GetRequestMineCoin(int32_t AccountID, const std::string& UserRandomKey,
                            const std::string& Symbol, int32_t ClientID,
                            const std::string& ClientAddress, long double Amount);
  TBytes GetRequestBurnToken(int32_t AccountID, const std::string& Symbol, int32_t FromClientID,
                             long double Amount);
  TBytes GetRequestForging(int32_t AccountID, int32_t SymbolID, int32_t ToClientID,
                           long double Amount, long double Commission);
  TBytes GetRequestTransferToken(int32_t AccountID, const std::string& UserRandomKey,
                                 const std::string& TokenSymbol, const std::string& FromAddress,
                                 const std::string& ToAddress, int32_t FromClientID,
                                 int32_t ToClientID, long double Amount);
  // Accounts and tokens alternate here, unlike in GetRequestTransferToken. All four are int32_t,
  // so swapped arguments still compile.
  TBytes GetRequestTransferToken2(const std::string& UserRandomKey, int32_t FromClientID,
                                  int32_t FromTokenID, int32_t ToClientID, int32_t ToTokenID,
                                  long double Amount);
  TBytes GetRequestStakeToken(int32_t AccountID, const std::string& TokenSymbol, long double Amount,
                              int32_t DelegateAccountID, int32_t StakeDays);
  TBytes GetRequestStakeTokenLight(int32_t AccountID, int64_t TokenID, long double Amount,
                                   int32_t DelegateAccountID, int32_t StakeDays);
  TBytes GetRequestUnstakeToken(int32_t AccountID, int32_t StakingID);
  // Takes the staking record itself where GetRequestUnstakeToken takes its number, so the caller
  // must already have read it.
  TBytes GetRequestUnstakeTokenLight(int32_t AccountID, const TStaking& Staking);
  TBytes GetRequestBuyToken(int32_t AccountID, const std::string& UserRandomKey,
                            const std::string& Symbol, int32_t ToClientID,
                            const std::string& ClientAddress, long double Amount);
  TBytes GetRequestRoyalty(int32_t TokenID, const std::string& HoldersSymbol);
  TBytes GetRequestUpdate(int32_t AccountID, const std::string& NodeIdentity,
                          const std::string& UpdatePath);
  TBytes GetRequestAddStorage(int32_t AccountID, const std::string& Identity,
                              const std::string& Name, const std::string& EndPoint, int64_t SizeKb);
  TBytes GetRequestChangeStorage(int32_t AccountID, const std::string& Identity, int64_t SizeKb,
                                 int32_t Flags);
  TBytes GetRequestAddFile(int32_t AccountID, const std::string& FileIdentity,
                           const std::string& FileName, const std::string& Description,
                           int64_t FileSize, const std::string& FileHash, uint8_t FileCategory);
  TBytes GetRequestAddNote(int32_t AccountID, const std::string& Note, const std::string& Hashtags,
                           int32_t Flags);
  TBytes GetRequestAddContract(int32_t AccountID, const std::string& Name, const std::string& URI,
                               const std::string& SourceHash, const std::string& Agent);
  // No price or receiver is passed, because those of the payment contract are constants from
  // ServicePrices.h.
  TBytes GetRequestAddPaymentContract(int32_t AccountID, const std::string& VendorName,
                                      const std::string& ContractName, const std::string& Agent);
  TBytes GetRequestDoContract(int32_t AccountID, const std::string& Identity, int64_t ContractID,
                              const std::string& Method, const std::string& Params);
  TBytes GetRequestStakingReward(int32_t AccountID);
  // The two coauthor spans carry separate lengths, so the caller must keep accounts and royalties
  // in step by index. The three trailing file IDs share one type and must be given in the order
  // data, promo, cover.
  TBytes GetRequestNftForge(int32_t AccountID, const std::string& Name,
                            const std::string& Description, const std::string& ExtraURI,
                            const std::string& UnlockContent, bool UseUnlockContent,
                            bool AvailableMarket, bool PromoIsFixed, long double AuthorRoyalty,
                            std::span<const int64_t> CoauthorsAccounts,
                            std::span<const long double> CoauthorsRoyalty, uint64_t Supply,
                            const std::string& PairsKeys, int64_t DataFileID, int64_t PromoFileID,
                            int64_t CoverFileID);
  TBytes GetRequestNftForgeItem(int32_t AccountID, int64_t NftID, uint64_t Amount,
                                const std::string& KeyPairs);
  TBytes GetRequestNftBurn(int32_t AccountID, int32_t ItemID);
  // ItemID is 32-bit here and in GetRequestNftBurn but 64-bit in the bid, state and purchase
  // builders, so a number above 2147483647 does not fit.
  TBytes GetRequestNftTransfer(int32_t AccountID, int32_t ItemID, int32_t ToAccountID);
  TBytes GetRequestNftAddBid(int32_t AccountID, int64_t ItemID, int64_t Number,
                             const std::string& Currency, long double PriceMin, long double Bonus,
                             const std::string& AuctionPeriod, const std::string& Ref);
  TBytes GetRequestNftSetState(int32_t AccountID, int64_t ItemID, uint8_t StateCode);
  TBytes GetRequestNftBuy(int32_t AccountID, int32_t Invoice, int64_t ItemID,
                          const std::string& AddressTo, int64_t AccountTo,
                          const std::string& AddressOwner, int64_t AccountOwner,
                          const std::string& Currency, long double Amount);
  TBytes GetRequestNftAddPayment(int32_t AccountID, int32_t Invoice, int64_t ItemID,
                                 const std::string& AddressTo, int64_t AccountTo,
                                 const std::string& Currency, long double Amount);

 private:
  TBytes Build(int32_t SenderID, const std::string& UserRandomKey, const std::string& Contract,
               const std::string& Method, const std::string& Params);
  // Returns no result, so it can stop a builder only by throwing.
  void CheckKey();
  // StakeDays is unsigned while the stake builders take int32_t, so a negative term converts to a
  // huge one: -1 becomes 4294967295. An upper limit therefore catches negative input too.
  void CheckStakeTerm(int64_t DelegateAccountID, uint32_t StakeDays, TUnixTime StakeTime);
  // Purchase checks shared by the buy and payment builders; returns the market contract's ID.
  int64_t CheckPurchase(int32_t AccountID, int64_t ItemID, const std::string& AddressTo,
                        int64_t& AccountTo, const std::string* AddressOwner, int64_t* AccountOwner,
                        const std::string& Currency);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  // Stays 0, with both key vectors empty, until a key is set.
  int64_t FSignerID = 0;
  TBytes FPrivateKey;
  TBytes FPublicKey;
};

}  // namespace norvex

// TContractToken ("Token"): token definitions and holdings (crowdsales, fees, details, mining,
// burning, forging, user transfers, royalties, stakes) and the money layer of every other
// contract, which calls its public transfer, commission, award and balance operations.
//
// Commissions are paid in the main token to the node's miner; requests of the miner pay none.
#pragma once

#include <cstdint>
#include <string>

#include "contracts/Contract.h"
#include "contracts/IcoRecord.h"
#include "contracts/TokenRecord.h"
#include "requests/TokenParams.h"

namespace norvex {

class TContractToken : public TContract {
 public:
  TContractToken(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
                 TQueriesCore& AQueriesCore);

  void DoTransaction() override;

  // For other contracts; none of them checks who the sender is.
  void Transfer(int64_t AccountFrom, int64_t AccountTo, const std::string& Symbol,
                long double AmountFloat);
  // AgentFee is in hundredths of a per cent of the commission (10000: all of it).
  void TransferWithCommission(int64_t AccountFrom, int64_t AccountTo, const std::string& Symbol,
                              long double AmountFloat, long double Commission, int64_t AgentID,
                              uint32_t AgentFee, uint8_t DataType);
  void TransferCommission(long double Commission);
  void Award(const std::string& HolderSymbol, const std::string& AwardSymbol, int64_t FromAccountID,
             long double AmountFloat);
  void CheckBalance(int64_t AccountID, const std::string& Symbol, long double AmountFloat,
                    uint64_t ADiv);
  // The treasury mints and burns through these, with the request's checks.
  void Burn(const TDataTokenBurn& Data);
  void Forging(const TDataTokenForging& Data);

 protected:
  TIco Ico;
  TIco CommissionIco;
  TToken FromToken;
  TToken ToToken;
  TToken ToAgentToken;
  TToken CheckToken;
  TToken FromCommissionToken;
  TToken ToCommissionToken;

 private:
  void Crowdsale(const TDataIco& Data);
  void CrowdsaleCategory(const TDataIcoCategory& Data);
  void SetFee(const TDataIcoFee& Data);
  void SetDetail(const TDataIcoDetail& Data);
  void Mine(const TDataMineToken& Data);
  void Transfer(const TDataTokenTransfer& Data);
  void Royalty(const TDataRoyalty& Data);
  void Stake(const TDataStake& Data);
  void Unstake(const TDataUnstake& Data);

  // The recipient's holding of the loaded definition, created with its own latest address.
  void CreateRecipientHolding(int64_t AccountTo);
  void PayReferralBonus(const TDataStake& Data);

  int64_t Sender() const { return Request.SenderID; }
};

}  // namespace norvex

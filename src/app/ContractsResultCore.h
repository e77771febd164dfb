// The signed-in user's side of the payment contract and the dice and coin games: the user's
// payments from the contract results, the outcome of the last bet, and the user's answers and
// bets.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/PaymentTypes.h"
#include "contracts/GameResults.h"
#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;
class IUI;
class IAppCore;

// The state's name in webhook bodies.
std::string PaymentStatusToString(uint8_t State);

// The payments webhook sender lives in the services layer above; the core hands its entry
// points in.
struct TPaymentsWebhookHooks {
  std::function<void(int64_t AccountID)> SetAccount;
  std::function<void()> DoWebhook;
  std::function<void(const std::string& Url, const std::string& PayName)> SetWebhook;
  std::function<void(const std::string& Url, const std::string& GameURI, const std::string& Game)>
      SetGameWebhook;
};

class TContractsResultCore {
 public:
  TContractsResultCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore, IAppCore& AppCore,
                       IUI& UI, TPaymentsWebhookHooks Webhook = {});

  void DoSwitchNetwork(const std::string& NetName);
  void SetAccount(int64_t AccountID);
  void DoContractsResult();
  void DoContractsResultLight(int64_t ID, const std::string& Identity,
                              const std::string& ContractURI, std::span<const uint8_t> ResultData,
                              TDateTime EventDate, int64_t ContractID);
  void DoUpdatePayments();
  void DoLightUpdatePayments(const TPayments& APayments);
  void DoPayment(int64_t PaymentID, TPaymentStatus Status);
  void DoDiceGame(std::span<const uint8_t> Sides, long double Amount, const std::string& Currency);
  void DoCoinGame(TCoinSide Side, long double Amount, const std::string& Currency);
  void DoCoinTevGame(TCoinSide Side, long double Amount, const std::string& Currency);
  void DoCoinGameLight(TCoinSide Side, long double Amount, const std::string& Currency,
                       int64_t MaxBet, int64_t ContractID);
  void DoCoinTevGameLight(TCoinSide Side, long double Amount, const std::string& Currency,
                          int64_t MaxBet, int64_t ContractID);
  void SetWebhook(const std::string& Url, const std::string& PayName);
  void SetGamesWebhook(const std::string& Url, const std::string& GameURI, const std::string& Game);

  const TPayments& Payments() const { return FPayments; }
  const std::string& DiceIdentity() const { return FDiceIdentity; }
  const std::string& CoinIdentity() const { return FCoinIdentity; }
  int64_t ContractsResultStartIndex() const { return FStartIndex; }

  // The bank limit of a game contract: its owner's balance in Currency over 40, whole.
  int64_t BankLimit(const std::string& ContractURI, const std::string& Currency);

 private:
  bool Process(int64_t ID, const std::string& Identity, const std::string& ContractURI,
               std::span<const uint8_t> ResultData, int64_t ContractID, TDateTime EventDate,
               bool Light);
  bool PaymentStep(int64_t ID, const std::string& Identity, std::span<const uint8_t> ResultData,
                   TDateTime EventDate);
  void CheckMinBet(long double Amount, const std::string& Currency);
  void CheckMaxBet(long double Amount, int64_t MaxBet, const std::string& Currency);
  void CheckAvailable(long double Amount, const std::string& Currency);
  static std::string BetParams(int64_t Choice, long double Amount, const std::string& Currency);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  IAppCore& AppCore;
  IUI& UI;
  TPaymentsWebhookHooks Webhook;
  int64_t AccountID = 0;
  int64_t FStartIndex = 1;
  TPayments FPayments;
  std::string FDiceIdentity;
  std::string FCoinIdentity;
};

}  // namespace norvex

// What the cloud core needs of the application around it: the application core's cloud
// operations and the screens' wait lock and messages, and the transfers of the local ledger.
// The application core implements both and hands them to TCloudCore.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "storage/CloudRecords.h"

namespace norvex {

class ICloudHost {
 public:
  virtual ~ICloudHost() = default;

  // Application core.
  virtual void SetCloudBalance(const std::string& Address, const std::string& Symbol,
                               long double Amount) = 0;
  virtual void SetCloudConnected(bool Connected) = 0;
  virtual void SetCloudConnecting() = 0;
  virtual void SetCloudDynamicCommission(long double BTC, long double LTC, long double ETH) = 0;
  virtual void SetCloudStaticCommission(long double BTC, long double LTC, long double ETH) = 0;
  virtual void SetCloudError(const std::string& Code, const std::string& Text) = 0;
  virtual void SetCloudExchangeResult() = 0;
  virtual void SetCloudLogin() = 0;
  virtual void SetCloudRatio(long double BTC, long double LTC, long double ETH,
                             long double TRX) = 0;
  virtual void DoForgingBySymbol(int64_t Buyer, const std::string& Symbol, long double Amount,
                                 long double Ratio, long double Commission) = 0;
  virtual long double GetBalance(const std::string& Symbol, bool Available) = 0;
  virtual void DoTransfer(const std::string& Symbol, const std::string& To, long double Amount) = 0;
  virtual void DoCloudExchangeTransfer(const std::string& Symbol, const std::string& To,
                                       long double Amount) = 0;
  virtual void DoBurnToken(const std::string& Symbol, long double Amount) = 0;

  // Screens.
  virtual void WaitLock() = 0;
  virtual void WaitCancel() = 0;
  virtual void WaitUnlock() = 0;
  virtual void ShowException(const std::string& Text) = 0;
  virtual void ShowMessage(const std::string& Text) = 0;
};

// The local ledger's transfers, as the service is told of them.
class ICloudLedger {
 public:
  virtual ~ICloudLedger() = default;
  virtual int64_t TransferCount() = 0;
  // Transfers from index `from` to the last, each with its token's symbol and amount.
  virtual std::vector<TBlockchainTransaction> Transfers(int64_t from) = 0;
};

}  // namespace norvex

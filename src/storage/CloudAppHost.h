// The cloud core's host in the application: its results go to the application core, its wait
// lock and messages to the screens, both through the process-wide references (either may be
// gone during start-up and shut-down; the call is then dropped).
#pragma once

#include "storage/CloudHost.h"

namespace norvex {

class TCloudAppHost : public ICloudHost {
 public:
  void SetCloudBalance(const std::string& Address, const std::string& Symbol,
                       long double Amount) override;
  void SetCloudConnected(bool Connected) override;
  void SetCloudConnecting() override;
  void SetCloudDynamicCommission(long double BTC, long double LTC, long double ETH) override;
  void SetCloudStaticCommission(long double BTC, long double LTC, long double ETH) override;
  void SetCloudError(const std::string& Code, const std::string& Text) override;
  void SetCloudExchangeResult() override;
  void SetCloudLogin() override;
  void SetCloudRatio(long double BTC, long double LTC, long double ETH, long double TRX) override;
  void DoForgingBySymbol(int64_t Buyer, const std::string& Symbol, long double Amount,
                         long double Ratio, long double Commission) override;
  long double GetBalance(const std::string& Symbol, bool Available) override;
  void DoTransfer(const std::string& Symbol, const std::string& To, long double Amount) override;
  void DoCloudExchangeTransfer(const std::string& Symbol, const std::string& To,
                               long double Amount) override;
  void DoBurnToken(const std::string& Symbol, long double Amount) override;
  void WaitLock() override;
  void WaitCancel() override;
  void WaitUnlock() override;
  void ShowException(const std::string& Text) override;
  void ShowMessage(const std::string& Text) override;
};

}  // namespace norvex

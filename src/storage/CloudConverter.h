// Converts an entered amount between a network token and a cloud coin from the service's ratio
// and commission of the coin. Owner sets TokenSymbol, CryptoSymbol and EnterAmount and reads
// the results after Update.
#pragma once

#include <map>
#include <string>

namespace norvex {

enum class TDirection { Forging, Refund };

class TConverter {
 public:
  std::string TokenSymbol;
  std::string CryptoSymbol;
  long double EnterAmount = 0;
  long double TokenRatio = 0;
  long double CryptoRatio = 0;
  long double TokenAmount = 0;
  long double CryptoAmount = 0;
  long double Commission = 0;
  long double CryptoTotal = 0;
  TDirection Direction = TDirection::Forging;

  void SwitchDirection();
  void Update();
  void SetCloudRatio(const std::string& Symbol, long double Ratio);
  void SetCommission(const std::string& Symbol, long double Value);

 private:
  std::map<std::string, long double> RatioValues;
  std::map<std::string, long double> CommissionValues;
};

}  // namespace norvex

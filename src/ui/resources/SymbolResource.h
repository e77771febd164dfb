// The image names and card colour of a coin or token symbol.
#pragma once

#include <cstdint>
#include <string>

namespace norvex::ui {

struct TSymbolResource {
  std::string Icon;
  std::string Image;
  std::string Card;
  std::string Back;
  std::string Background;
  int ImageIndex = -1;  // in the coin logos, -1 for none
  uint32_t Color = 0;   // ARGB

  // IsCloud: the cloud exchange's coins, where USDT and wKOB are Ethereum tokens.
  static TSymbolResource CreateBySymbol(const std::string& Symbol, bool IsCloud);
};

}  // namespace norvex::ui

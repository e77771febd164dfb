// The order being typed on the trading screen, apart from its widgets: the three edit texts with
// their last accepted values and red marks, the percent highlight, the fee, and the checks before
// an order goes out. The screen copies the edits in, calls one step, and writes the result back.
#pragma once

#include <string>

#include "app/DexTypes.h"

namespace norvex::ui {

// What a submit tap comes to.
struct TOrderSubmit {
  enum class TKind { Nothing, Alert, FocusPrice, FocusAmount, Count };
  TKind Kind = TKind::Nothing;
  std::string Message;  // the alert's text
  TDexOrder Order;      // for Count: the order to confirm
  std::string SymbolToDEX;
};

class TOrderEntry {
 public:
  // The main token, in which the network fees of an order are paid, and what must stay of it.
  static constexpr const char* kFeeSymbol = "KOB";
  static constexpr long double kKOBReserve = 3;
  static constexpr long double kKOBFeeReserve = 4;
  static constexpr size_t kMaxTotalLength = 16;

  // The pair and its rules.
  std::string Base, Counter;
  TDexPairConfig Rules;
  bool Buying = true;
  // Available balances of the counter, the base and the main token.
  long double CounterAvailable = 0, BaseAvailable = 0, FeeAvailable = 0;
  // The live price when there is one, else the pair's last price: what the buttons price at.
  long double LiveRatio = 0, PairRatio = 0;

  // The edits as the screen shows them, the last accepted texts, the marks.
  std::string Price, Amount, Total;
  std::string LastPrice, LastAmount, LastTotal;
  bool PriceRed = false, AmountRed = false, TotalRed = false;
  int Highlight = 0;  // percent bars lit, 0 to 4

  // The fee line: none yet (" (0%)"), or Comission at FeeRate on the side FeeBuying.
  bool FeeShown = false;
  bool FeeBuying = true;
  long double FeeRate = 0;
  long double Comission = 0;

  TOrderEntry();

  void Reset();
  void HighlightPercents(int N);
  // The typed price or amount (the edit texts after the keystroke).
  void EditPriceOrAmount(bool PriceSender);
  void EditTotal();
  // K 1 to 4: the percent buttons; 0: the maximum.
  void ApplyPercent(int K);
  // A tapped line of this pair's book.
  void TakeLine(const TDexLineBook& Line);
  void SwitchToSell();
  void SwitchToBuy();
  TOrderSubmit Submit(bool Ready, bool PairListed) const;

  // What may be spent (buying, in the counter) or sold (selling, in the base): the fee and the
  // main-token reserve kept back, never below 0.
  long double Budget() const;
  long double SideRate() const { return Buying ? Rules.FeeBuy : Rules.FeeSell; }
  // The fee line after its amount: " (+0.20%) + 4 KOB", or " (0%)" before any total.
  std::string FeeTail() const;

 private:
  bool CounterIsKOB() const { return Counter == kFeeSymbol; }
  bool BaseIsKOB() const { return Base == kFeeSymbol; }
  void UpdateFee(bool IsBuy, long double Rate);
  void ClearFee();
  void Accept();
  void ApplyBudget(long double Budget);
  std::string Product() const;
};

}  // namespace norvex::ui

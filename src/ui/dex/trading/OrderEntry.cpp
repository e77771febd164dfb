/*
 * Keeps the price, amount and total texts of one order in step while they are edited, and decides
 * whether the order may be sent. Total follows price and amount, except in EditTotal, where the
 * amount is derived from the total. Accepted texts are saved in the Last fields; a refused edit
 * returns to them and sets red flags. Percent choices, a tapped book line and a change of side
 * fill or recompute the same fields. Submit only reads them. Balances, ratios and Rules are read
 * as they stand, so they must be current before a call.
 */
#include "ui/dex/trading/OrderEntry.h"

#include <algorithm>
#include <cmath>

#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/dex/trading/OrderTexts.h"

namespace norvex::ui {

namespace {

// The smallest step a tapped line's amount is lowered by.
constexpr long double kTakeLineMinStep = 0.0001L;

// The rest of the code takes 0 to mean that no usable number was entered.
long double EntryValue(const std::string& T) {
  return ParseFloatDef(T, 0);
}

// A second separator ("," or "." in any mix) puts the last accepted text back.
void KeepOneSeparator(std::string& T, const std::string& Last) {
  // With "1.2" accepted, typing "1.2,3" gives back "1.2".
  if (std::count_if(T.begin(), T.end(), [](char c) { return c == ',' || c == '.'; }) > 1) T = Last;
}

// Lets two texts be compared regardless of separator: "1.5" and "1,5" both become "1,5".
std::string CommaForm(std::string T) {
  std::replace(T.begin(), T.end(), '.', ',');
  return T;
}

std::string ComposedAlert(int Title, int Detail, long double Limit, const std::string& Symbol) {
  return GetText(Title) + "\r\r" + GetTextFmt(Detail, {FloatToStrDigitsLocal(Limit, 10)}) + " " +
         Symbol;
}

}  // namespace

TOrderEntry::TOrderEntry() {
  // Until the exchange sends the pair's own rules.
  Rules.MinBase = Rules.MinCounter = Rules.StepBase = Rules.StepCounter = 0.1L;
}

// Also forgets the accepted texts, so a later refusal cannot bring the old entry back. The side,
// the percent highlight and the red flags are left alone.
void TOrderEntry::Reset() {
  Price.clear();
  Amount.clear();
  Total.clear();
  LastPrice.clear();
  LastAmount.clear();
  LastTotal.clear();
  ClearFee();
}

void TOrderEntry::HighlightPercents(int N) {
  Highlight = N;
  // Red flags belong to the latest edit only, so this has to run before an edit sets its own.
  PriceRed = AmountRed = TotalRed = false;
}

void TOrderEntry::ClearFee() {
  FeeShown = false;
  Comission = 0;
}

void TOrderEntry::UpdateFee(bool IsBuy, long double Rate) {
  FeeShown = true;
  FeeBuying = IsBuy;
  FeeRate = Rate;
  // Reads Total, so callers must write the new total first. A total of 200 at a rate of 0.002
  // gives 0.4.
  Comission = EntryValue(Total) * Rate;
}

std::string TOrderEntry::FeeTail() const {
  if (!FeeShown) return " (0%)";
  bool four;
  // The tail says 3 when buying with KOB as the counter or selling KOB for another counter, and 4
  // in the other cases.
  if (FeeBuying)
    four = !CounterIsKOB();
  else
    four = CounterIsKOB() || !BaseIsKOB();
  return " (" + FormatPercent(FeeRate * 100) + (four ? ") + 4 " : ") + 3 ") + kFeeSymbol;
}

std::string TOrderEntry::Product() const {
  return MultiplyAmountTexts(Price, Amount, Rules.MinCounter);
}

void TOrderEntry::Accept() {
  LastPrice = Price;
  LastAmount = Amount;
  LastTotal = Total;
}

// Checks run from the edited text to the product to the funds. The first two return early and put
// back only the edited field, leaving Total as it was; a refusal over funds or length puts back
// all three.
void TOrderEntry::EditPriceOrAmount(bool PriceSender) {
  HighlightPercents(0);
  KeepOneSeparator(Price, LastPrice);
  KeepOneSeparator(Amount, LastAmount);
  if (PriceSender) {
    if (!HasStepPrecision(Price, Rules.MinCounter)) {
      Price = LastPrice;
      PriceRed = true;
      return;
    }
    if (!HasStepPrecision(Product(), Rules.MinCounter)) {
      Price = LastPrice;
      PriceRed = TotalRed = true;
      return;
    }
  } else {
    // When selling, the amount is held against the base balance right at entry; when buying, the
    // limit depends on the total and is checked further down.
    if (!HasStepPrecision(Amount, Rules.MinBase) ||
        (!Buying && EntryValue(Amount) > BaseAvailable)) {
      Amount = LastAmount;
      AmountRed = true;
      return;
    }
    if (!HasStepPrecision(Product(), Rules.MinCounter)) {
      Amount = LastAmount;
      AmountRed = TotalRed = true;
      return;
    }
  }
  const std::string product = Product();
  const long double value = EntryValue(product);
  // The share of the counter balance a total may use once the buy fee is set aside: a FeeBuy of
  // 0.002 gives 0.998, so a balance of 100 leaves 99.8.
  const long double keep = 1 - Rules.FeeBuy;
  const bool refused =
      product.size() > kMaxTotalLength ||
      (Buying && CounterIsKOB() && value > keep * (CounterAvailable - kKOBReserve)) ||
      (Buying && !CounterIsKOB() && value > keep * CounterAvailable && FeeAvailable < kKOBReserve);
  if (refused) {
    Price = LastPrice;
    Amount = LastAmount;
    Total = LastTotal;
    (PriceSender ? PriceRed : AmountRed) = true;
    TotalRed = true;
  } else {
    LastPrice = Price;
    LastAmount = Amount;
    Total = product;
    UpdateFee(Buying, SideRate());
    LastTotal = Total;
  }
  // Applies after a refusal too, since the texts put back may be empty. A total or fee without
  // both factors would have no basis.
  if (Price.empty() || Amount.empty()) {
    Total.clear();
    ClearFee();
  }
}

void TOrderEntry::EditTotal() {
  HighlightPercents(0);
  const long double price = EntryValue(Price);
  if (price == 0) {
    // A total can only follow a price.
    Total = LastTotal;
    return;
  }
  KeepOneSeparator(Total, LastTotal);
  // A text that is unchanged, or was just put back, must not derive the amount again and overwrite
  // the one entered.
  if (Total == LastTotal) return;
  // The division uses the rounded value while Total keeps what was typed, so the precision check
  // below still judges the typed text.
  const long double v = EntryValue(RoundTextToStep(Total, true, Rules.MinCounter));
  // A total of 10 at price 3 with MinBase 0.1 gives 3.333..., which becomes 3.3. Its product is
  // 9.9, so amount and total are marked red below even when the entry is accepted.
  Amount = RoundTextToStep(FloatToStrDigitsLocal(v / price, 10), false, Rules.MinBase);
  const long double t = EntryValue(Total), a = EntryValue(Amount);
  const long double keep = 1 - Rules.FeeBuy;
  const bool precise =
      HasStepPrecision(Amount, Rules.MinBase) && HasStepPrecision(Total, Rules.MinCounter);
  const bool refused =
      !precise || (Buying && t > keep * (CounterAvailable - kKOBReserve)) ||
      (!Buying && BaseIsKOB() && a > BaseAvailable - kKOBReserve) ||
      (Buying && t > keep * CounterAvailable) ||
      (!Buying && !BaseIsKOB() && a > BaseAvailable && FeeAvailable < kKOBFeeReserve);
  // Price is only marked, not put back, because this method never changes it.
  if (refused) {
    if (!precise) PriceRed = AmountRed = true;
    Amount = LastAmount;
    Total = LastTotal;
    if (!Buying) AmountRed = true;
    TotalRed = true;
    return;
  }
  // The typed total may not be reachable at this price: shown, but kept.
  if (CommaForm(Product()) != CommaForm(Total)) AmountRed = TotalRed = true;
  Accept();
  UpdateFee(Buying, SideRate());
}

// The most that can be spent, in the counter currency when buying and in the base when selling.
// The KOB reserve is held back only if that currency is KOB, and the fee share only on a buy.
// Buying with 100 of another counter and FeeBuy 0.002 gives 99.8.
long double TOrderEntry::Budget() const {
  long double budget;
  if (Buying)
    budget =
        (1 - Rules.FeeBuy) * (CounterIsKOB() ? CounterAvailable - kKOBReserve : CounterAvailable);
  else
    budget = BaseIsKOB() ? BaseAvailable - kKOBReserve : BaseAvailable;
  // Below the reserve there is nothing to spend, not a negative amount.
  return std::max(budget, 0.0L);
}

void TOrderEntry::ApplyPercent(int K) {
  long double budget = Budget();
  // K counts quarters: 1 is 25%, 3 is 75%, 4 the whole budget. K of 0 or less also uses the whole
  // budget, but highlights nothing.
  if (K > 0) budget *= K / 4.0L;
  ApplyBudget(budget);
  // Must follow ApplyBudget, which may fill in a missing price. Without a price nothing was
  // applied, so no percentage is highlighted.
  HighlightPercents(K > 0 && EntryValue(Price) > 0 ? K : 0);
}

void TOrderEntry::ApplyBudget(long double Budget) {
  const long double price = EntryValue(Price);
  if (price > 0 && !HasStepPrecision(Price, Rules.MinCounter)) {
    Price = RoundTextToStep(Price, true, Rules.MinCounter);
  } else if (price <= 0) {
    // With no price entered, the live ratio comes first, then a positive pair ratio. With neither,
    // the entry stays as it is.
    const long double rate = LiveRatio != 0 ? LiveRatio : PairRatio > 0 ? PairRatio : 0;
    if (rate == 0) return;
    Price = RoundTextToStep(FloatToStrDigitsLocal(rate, 10), true, Rules.MinCounter);
  }
  // A rate below the price step rounds to 0: nothing to divide by.
  if (EntryValue(Price) <= 0) return;
  // A buy budget is in the counter currency and has to be divided by the price, so 100 at price 4
  // buys 25. A sell budget is already an amount of the base.
  const long double amount = Buying ? Budget / EntryValue(Price) : Budget;
  Amount = RoundTextToStep(FloatToStrDigitsLocal(amount, 10), false, Rules.MinBase);
  Total = Product();
  if (!HasStepPrecision(Total, Rules.MinCounter)) {
    const std::string fitted = FitAmountToTotal(Price, Amount, Rules.MinBase, Rules.MinCounter);
    // An empty result means no fitting amount was found; the rounded amount and its total then
    // stay.
    if (!fitted.empty()) {
      Amount = fitted;
      Total = Product();
    }
  }
  UpdateFee(Buying, SideRate());
  Accept();
}

// Starts from an empty entry, so a line that cannot be afforded leaves just its price. With 100
// available and FeeBuy 0.002, a line of 5 at 20 costs 100, above the 99.8 allowed, and its amount
// is not taken over.
void TOrderEntry::TakeLine(const TDexLineBook& Line) {
  Reset();
  Price = RoundTextToStep(FloatToStrDigitsLocal(Line.Price, 10), true, Rules.MinCounter);
  const bool affordable = Buying ? (1 - Rules.FeeBuy) * CounterAvailable >= Line.Amount * Line.Price
                                 : BaseAvailable >= Line.Amount;
  if (affordable) {
    const std::string line = FloatToStrDigitsLocal(Line.Amount, 10);
    Amount = RoundTextToStep(line, true, Rules.MinBase);
    // A MinBase of 0.1 stays 0.1, while 0.000001 is raised to 0.0001.
    const long double step = std::max(Rules.MinBase, kTakeLineMinStep);
    const std::string onStep = RoundTextToStep(line, true, step);
    if (HasStepPrecision(MultiplyAmountTexts(Price, onStep, Rules.MinCounter), Rules.MinCounter)) {
      Total = Product();
      UpdateFee(Buying, SideRate());
    } else {
      // The largest amount below the line's whose total the counter precision can write.
      const std::string fitted = FitAmountToTotal(Price, onStep, step, Rules.MinCounter);
      // A fitted amount under the smallest allowed volume could not be ordered, so only the price
      // is kept.
      if (!fitted.empty() && EntryValue(fitted) >= Rules.MinBase) {
        Amount = fitted;
        Total = Product();
        UpdateFee(Buying, SideRate());
      } else {
        Amount.clear();
      }
    }
  }
  Accept();
}

void TOrderEntry::SwitchToSell() {
  Buying = false;
  HighlightPercents(0);
  // For a sale the KOB reserve is looked for in CounterAvailable if the counter is KOB, otherwise
  // in FeeAvailable. Too little there, or an amount above the base balance, empties the whole
  // entry.
  if (EntryValue(Amount) > BaseAvailable || (CounterIsKOB() && CounterAvailable < kKOBFeeReserve) ||
      (!CounterIsKOB() && !BaseIsKOB() && FeeAvailable < kKOBFeeReserve) ||
      (!CounterIsKOB() && BaseIsKOB() && FeeAvailable < kKOBReserve))
    Reset();
  if (!Price.empty() && !Amount.empty()) {
    // Recomputed rather than kept, so a typed total that did not match price times amount is
    // replaced here.
    Total = Product();
    UpdateFee(false, Rules.FeeSell);
  } else {
    Total.clear();
    ClearFee();
  }
}

void TOrderEntry::SwitchToBuy() {
  Buying = true;
  HighlightPercents(0);
  const long double t = EntryValue(Total), keep = 1 - Rules.FeeBuy;
  if ((CounterIsKOB() && t > keep * (CounterAvailable - kKOBReserve)) ||
      (!CounterIsKOB() && t > keep * CounterAvailable && FeeAvailable >= kKOBFeeReserve))
    Reset();
  if (!Price.empty() && !Amount.empty()) {
    Total = Product();
    UpdateFee(true, Rules.FeeBuy);
  } else {
    Total.clear();
    ClearFee();
  }
}

// Returns the first obstacle found, so the order of the checks decides which message the user
// sees. A zero total, or Ready being false, returns the result with its Kind untouched and no
// message.
TOrderSubmit TOrderEntry::Submit(bool Ready, bool PairListed) const {
  TOrderSubmit out;
  auto alert = [&out](std::string Message) {
    out.Kind = TOrderSubmit::TKind::Alert;
    out.Message = std::move(Message);
    return out;
  };
  const long double t = EntryValue(Total);
  if (t == 0) return out;
  const long double m = EntryValue(Product()), a = EntryValue(Amount), p = EntryValue(Price);
  const long double keep = 1 - Rules.FeeBuy;
  bool short1;
  if (Buying)
    short1 =
        CounterIsKOB() ? m > keep * (CounterAvailable - kKOBReserve) : m > keep * CounterAvailable;
  else if (CounterIsKOB())
    short1 = a > BaseAvailable || CounterAvailable < kKOBFeeReserve;
  else if (BaseIsKOB())
    short1 = a > BaseAvailable - kKOBReserve;
  else
    short1 = a > BaseAvailable && FeeAvailable < kKOBFeeReserve;
  if (short1) return alert(GetText(Text::InsufficientFunds));
  // Allows a difference of one counter step. This stops a typed total that EditTotal accepted but
  // marked red: 3 times 3.3 against 10 is off by 0.1, too much when MinCounter is 0.01.
  if (std::fabs(p * a - t) > Rules.MinCounter) return alert(GetText(Text::OrderTotalAmountIs));
  if (!Ready) return out;
  if (!PairListed) return alert(GetText(Text::ThePairIsNot));
  // Filled in before the remaining checks, so later alerts and focus results carry order data as
  // well. Callers must go by Kind, not by whether Order is filled.
  out.Order.Price = p;
  out.Order.Amount = a;
  out.Order.Pair = Base + "/" + Counter;
  out.Order.Side = Buying;
  // The currency given away: the counter on a buy, the base on a sale.
  out.SymbolToDEX = Buying ? Counter : Base;
  if (p == 0) {
    out.Kind = TOrderSubmit::TKind::FocusPrice;
    return out;
  }
  if (a == 0) {
    out.Kind = TOrderSubmit::TKind::FocusAmount;
    return out;
  }
  if (p < Rules.MinCounter)
    return alert(
        ComposedAlert(Text::OrderPriceIsWrong, Text::PriceMustBeNot, Rules.MinCounter, Counter));
  if (a < Rules.MinBase)
    return alert(
        ComposedAlert(Text::OrderVolumeIsWrong, Text::VolumeMustBeNot, Rules.MinBase, Base));
  // For a sale where neither currency is KOB this is stricter than the earlier check, which needs
  // both balances to be short. Here either one is enough, so too large an amount with enough
  // FeeAvailable is stopped at this point.
  bool funded;
  if (Buying)
    funded = t <= keep * CounterAvailable;
  else if (CounterIsKOB())
    funded = a <= BaseAvailable && CounterAvailable >= kKOBFeeReserve;
  else if (BaseIsKOB())
    funded = a <= BaseAvailable - kKOBReserve;
  else
    funded = a <= BaseAvailable && FeeAvailable >= kKOBFeeReserve;
  if (!funded) return alert(GetText(Text::InsufficientFunds));
  if (t < Rules.MinOrder)
    return alert(
        ComposedAlert(Text::OrderTotalAmountIs, Text::TotalAmountMustBe, Rules.MinOrder, Counter));
  // Precision is judged on the entered texts, not on the parsed numbers used for the limits above.
  if (!HasStepPrecision(Price, Rules.MinCounter))
    return alert(
        ComposedAlert(Text::OrderPriceIsWrong, Text::PrecisionIs, Rules.MinCounter, Counter));
  if (!HasStepPrecision(Amount, Rules.MinBase))
    return alert(ComposedAlert(Text::OrderVolumeIsWrong, Text::PrecisionIs, Rules.MinBase, Base));
  if (!HasStepPrecision(Total, Rules.MinCounter))
    return alert(
        ComposedAlert(Text::OrderTotalAmountIs, Text::PrecisionIs, Rules.MinCounter, Counter));
  // Reached only after all checks have passed; Order is then complete.
  out.Kind = TOrderSubmit::TKind::Count;
  return out;
}

}  // namespace norvex::ui

/*
 * Drives the order entry's state without any widget: the three texts, their red marks, the percent
 * buttons, the fee text and the checks before an order is placed. Each case starts from a
 * well-funded entry, narrows its funds or steps, and then writes a text and runs its handler as a
 * keystroke would. Price, Amount and Total are shared by the handlers, which recompute one from
 * the others, so the order of typing matters. The submit cases write the texts directly instead,
 * since the handlers would undo some of the values those checks must see.
 */
#include "ui/dex/trading/OrderEntry.h"

#include <gtest/gtest.h>

#include <functional>

#include "lib/NumberFormat.h"
#include "text/TextTable.h"

namespace norvex::ui {
namespace {

// USDT-quoted pair with two-decimal prices and amounts, plenty of everything.
TOrderEntry MakeEntry(const std::string& Base = "TKN", const std::string& Counter = "USDT") {
  // A new entry is on the buying side, so cases about selling have to clear Buying themselves.
  TOrderEntry e;
  e.Base = Base;
  e.Counter = Counter;
  e.Rules.MinBase = e.Rules.MinCounter = 0.01L;
  e.Rules.MinOrder = 1;
  e.CounterAvailable = e.BaseAvailable = e.FeeAvailable = 1000;
  // Stands in for the price when none has been typed, which is why the percent cases below end
  // with a price of "1".
  e.PairRatio = 1;
  return e;
}

// Types Text into one edit the way a keystroke lands, then runs that edit's handler.
void TypePrice(TOrderEntry& e, const std::string& Text) {
  // The text is stored before the handler runs, as in a real edit, so the handler has to remember
  // the last accepted text to be able to undo this one.
  e.Price = Text;
  e.EditPriceOrAmount(true);
}
void TypeAmount(TOrderEntry& e, const std::string& Text) {
  e.Amount = Text;
  e.EditPriceOrAmount(false);
}
// Needs a price typed earlier or a known one: the handler divides by it to find the amount.
void TypeTotal(TOrderEntry& e, const std::string& Text) {
  e.Total = Text;
  e.EditTotal();
}

// One scenario and the state it must end in. The flags are compared in every case, so a stray red
// mark fails as well.
struct TEntryCase {
  const char* name;
  std::function<void(TOrderEntry&)> run;
  const char* price;
  const char* amount;
  const char* total;
  bool priceRed, amountRed, totalRed;
};

TEST(OrderEntryTest, EditsPercentsAndLines) {
  const TEntryCase cases[] = {
      {"third decimal of the price is undone",
       [](TOrderEntry& e) {
         // The step of 0.01 allows two decimals, so "1.234" falls back to "1.23" and the price
         // turns red.
         TypePrice(e, "1.23");
         TypePrice(e, "1.234");
       },
       "1.23", "", "", true, false, false},
      {"second separator in any mix is undone",
       [](TOrderEntry& e) {
         // Point and comma both count as a separator, whichever came first. This undo leaves no
         // red mark, unlike one decimal too many.
         TypePrice(e, "1,2");
         TypePrice(e, "1,2.");
       },
       "1,2", "", "", false, false, false},
      {"price and amount make the total without float noise",
       [](TOrderEntry& e) {
         TypePrice(e, "0.5");
         TypeAmount(e, "0.6");
       },
       "0.5", "0.6", "0.3", false, false, false},
      {"a total before any price is refused", [](TOrderEntry& e) { TypeTotal(e, "10"); }, "", "",
       "", false, false, false},
      {"a total out of reach at the price turns red but stays",
       [](TOrderEntry& e) {
         // 10 / 3 is cut to 3.33, and 3.33 * 3 is 9.99, not 10. The typed total is kept so the
         // user can go on editing, with both fields marked.
         TypePrice(e, "3");
         TypeTotal(e, "10");
       },
       "3", "3.33", "10", false, true, true},
      {"selling more than is available is undone",
       [](TOrderEntry& e) {
         // The amount returns to its last accepted text, which is empty here, and so no total
         // appears.
         e.Buying = false;
         e.BaseAvailable = 5;
         TypePrice(e, "2");
         TypeAmount(e, "6");
       },
       "2", "", "", false, true, false},
      {"100 % sells exactly what is available",
       [](TOrderEntry& e) {
         // 5.0049 is cut to 5.00 and shown as "5". Rounding up to 5.01 would offer more than there
         // is.
         e.Buying = false;
         e.BaseAvailable = 5.0049L;
         TypePrice(e, "2");
         e.ApplyPercent(4);
       },
       "2", "5", "10", false, false, false},
      {"maximum of KOB itself keeps the reserve",
       [](TOrderEntry& e) {
         // The whole entry is replaced, so the side and funds have to be set after this line. Of
         // the 10 KOB, 3 stay back and 7 are sold.
         e = MakeEntry("KOB", "USDT");
         e.Buying = false;
         e.BaseAvailable = 10;
         e.ApplyPercent(0);
       },
       "1", "7", "7", false, false, false},
      {"maximum in a KOB-quoted pair keeps the reserve",
       [](TOrderEntry& e) {
         // When buying, the reserve comes out of the counter currency: 103 - 3 = 100.
         e = MakeEntry("TKN", "KOB");
         e.CounterAvailable = 103;
         e.ApplyPercent(0);
       },
       "1", "100", "100", false, false, false},
      {"maximum keeps the exchange fee back",
       [](TOrderEntry& e) {
         // Spending all 100 would leave nothing for the 0.2% fee, so the maximum stops at 99.8.
         e.CounterAvailable = 100;
         e.Rules.FeeBuy = 0.002L;
         e.ApplyPercent(0);
       },
       "1", "99.8", "99.8", false, false, false},
      {"below the reserve the maximum is 0, never negative",
       [](TOrderEntry& e) {
         // 2 - 3 would be -1, which must be held at 0 before it reaches the texts.
         e = MakeEntry("KOB", "USDT");
         e.Buying = false;
         e.BaseAvailable = 2;
         e.ApplyPercent(0);
       },
       "1", "0", "0", false, false, false},
      {"a budget whose total the price step cannot write takes the largest fitting amount",
       [](TOrderEntry& e) {
         // At 0.123 an amount with decimals can give a total of up to five decimals, while the
         // step allows three. Cutting 1e9 / 0.123 to 8130081300.81 would do just that, so the
         // amount drops to 8130081300, whose total 999999999.9 can be written.
         e.Rules.MinCounter = 0.001L;
         e.Rules.MinBase = 0.01L;
         e.CounterAvailable = 1e9L;
         TypePrice(e, "0.123");
         e.ApplyPercent(0);
       },
       "0.123", "8130081300", "999999999.9", false, false, false},
      {"an affordable ask fills price, amount and total",
       [](TOrderEntry& e) {
         e.TakeLine({2.5L, 4});
       },
       "4", "2.5", "10", false, false, false},
      {"an unaffordable ask fills only the price",
       [](TOrderEntry& e) {
         // The line costs 2.5 * 4 = 10 and only 5 is available. The price is still useful, so it
         // is taken alone.
         e.CounterAvailable = 5;
         e.TakeLine({2.5L, 4});
       },
       "4", "", "", false, false, false},
      {"a line whose total does not fit is lowered to one that does",
       [](TOrderEntry& e) {
         // 7.35 * 0.5 = 3.675 does not fit a step of 0.1. At this price the amount has to be a
         // multiple of 0.2, and the largest one within 7.35 is 7.2, giving 3.6.
         e.Rules.MinCounter = 0.1L;
         e.TakeLine({7.35L, 0.5L});
       },
       "0.5", "7.2", "3.6", false, false, false},
  };
  for (const TEntryCase& c : cases) {
    TOrderEntry e = MakeEntry();
    c.run(e);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e.Price, c.price);
    EXPECT_EQ(e.Amount, c.amount);
    EXPECT_EQ(e.Total, c.total);
    EXPECT_EQ(e.PriceRed, c.priceRed);
    EXPECT_EQ(e.AmountRed, c.amountRed);
    EXPECT_EQ(e.TotalRed, c.totalRed);
  }
}

// With no typed price and a ratio of 0 there is nothing to divide by, so the button must neither
// light up nor write an amount.
TEST(OrderEntryTest, PercentHighlightNeedsAPrice) {
  TOrderEntry e = MakeEntry();
  e.PairRatio = 0;
  e.ApplyPercent(2);
  EXPECT_EQ(e.Highlight, 0);
  EXPECT_EQ(e.Amount, "");
  TypePrice(e, "2");
  e.ApplyPercent(2);
  EXPECT_EQ(e.Highlight, 2);
  EXPECT_EQ(e.Amount, "250");  // half of 1000 at 2
}

// The KOB part of the text is 3 when KOB is the currency given away, by selling it or by paying
// with it, and 4 otherwise.
TEST(OrderEntryTest, FeeSuffixes) {
  struct Case {
    const char* base;
    const char* counter;
    bool buying;
    const char* tail;
  } const cases[] = {
      {"TKN", "KOB", false, " (+0.20%) + 4 KOB"},
      {"KOB", "USDT", false, " (+0.20%) + 3 KOB"},
      {"TKN", "KOB", true, " (+0.20%) + 3 KOB"},
      {"TKN", "USDT", true, " (+0.20%) + 4 KOB"},
  };
  for (const Case& c : cases) {
    TOrderEntry e = MakeEntry(c.base, c.counter);
    e.Rules.FeeBuy = e.Rules.FeeSell = 0.002L;
    e.Buying = c.buying;
    TypePrice(e, "1");
    TypeAmount(e, "100");
    EXPECT_EQ(e.FeeTail(), c.tail) << c.base << "/" << c.counter;
    // 100 at a price of 1 with a fee of 0.002 comes to 0.2; the tolerance covers binary rounding.
    EXPECT_NEAR(static_cast<double>(e.Comission), 0.2, 1e-12);
  }
  TOrderEntry e = MakeEntry();
  EXPECT_EQ(e.FeeTail(), " (0%)");
}

// Several cases break more than one rule at once, so the expected message also fixes which check
// comes first.
TEST(OrderEntryTest, SubmitChecksInOrder) {
  const std::string insufficient = GetText(417);
  struct Case {
    const char* name;
    std::function<void(TOrderEntry&)> set;
    bool ready, listed;
    TOrderSubmit::TKind kind;
    std::string message;
  };
  using K = TOrderSubmit::TKind;
  const Case cases[] = {
      {"empty total does nothing", [](TOrderEntry&) {}, true, true, K::Nothing, ""},
      {"exchange not ready does nothing",
       [](TOrderEntry& e) {
         e.Price = "1";
         e.Amount = "5";
         e.Total = "5";
       },
       false, true, K::Nothing, ""},
      {"pair not listed",
       [](TOrderEntry& e) {
         e.Price = "1";
         e.Amount = "5";
         e.Total = "5";
       },
       true, false, K::Alert, GetText(780)},
      {"selling KOB itself over the reserve",
       [](TOrderEntry& e) {
         // Of 10 KOB only 7 may be sold, so 8 is refused although the balance covers it.
         e = MakeEntry("KOB", "USDT");
         e.Buying = false;
         e.BaseAvailable = 10;
         e.Price = "1";
         e.Amount = "8";
         e.Total = "8";
       },
       true, true, K::Alert, insufficient},
      {"wrong total alone",
       [](TOrderEntry& e) {
         e.Price = "1";
         e.Amount = "5";
         e.Total = "6";
       },
       true, true, K::Alert, GetText(779)},
      {"price below the minimum before its precision",
       [](TOrderEntry& e) {
         // 0.001 is below the minimum and also has too many decimals. The total is correct, 5000 *
         // 0.001 = 5, so no other message can hide the one expected.
         e.Rules.MinCounter = 0.01L;
         e.Price = "0.001";
         e.Amount = "5000";
         e.Total = "5";
       },
       true, true, K::Alert, GetText(783) + "\r\r" + GetTextFmt(788, {"0.01"}) + " USDT"},
      {"amount precision",
       [](TOrderEntry& e) {
         // The total matches the amount exactly, which leaves the third decimal of the amount as
         // the fault to report.
         e.Price = "1";
         e.Amount = "5.001";
         e.Total = "5.001";
       },
       true, true, K::Alert, GetText(782) + "\r\r" + GetTextFmt(781, {"0.01"}) + " TKN"},
      {"total below the minimum order",
       [](TOrderEntry& e) {
         e.Price = "0.5";
         e.Amount = "1";
         e.Total = "0.5";
       },
       true, true, K::Alert, GetText(779) + "\r\r" + GetTextFmt(786, {"1"}) + " USDT"},
      {"zero amount moves the focus",
       [](TOrderEntry& e) {
         // The total is not empty, so the first check lets it through. It is also wrong and too
         // small, yet the zero amount must win and give a focus change without a message.
         e.Price = "1";
         e.Amount = "0";
         e.Total = "0.001";
       },
       true, true, K::FocusAmount, ""},
      {"all passed asks for the count",
       [](TOrderEntry& e) {
         e.Price = "2";
         e.Amount = "5";
         e.Total = "10";
       },
       true, true, K::Count, ""},
  };
  for (const Case& c : cases) {
    TOrderEntry e = MakeEntry();
    c.set(e);
    const TOrderSubmit out = e.Submit(c.ready, c.listed);
    EXPECT_EQ(out.Kind, c.kind) << c.name;
    EXPECT_EQ(out.Message, c.message) << c.name;
  }
  // The table compares only kind and message, so the contents of a passed order are checked
  // separately here.
  TOrderEntry e = MakeEntry();
  e.Price = "2";
  e.Amount = "5";
  e.Total = "10";
  const TOrderSubmit out = e.Submit(true, true);
  EXPECT_TRUE(out.Order.Side);
  EXPECT_EQ(out.Order.Pair, "TKN/USDT");
  // A buyer pays in the counter currency, so that is the symbol handed on.
  EXPECT_EQ(out.SymbolToDEX, "USDT");
}

// A switch keeps the entry only if the new side can afford it, so each direction is tried with
// different funds.
TEST(OrderEntryTest, SwitchingSides) {
  TOrderEntry e = MakeEntry();
  TypePrice(e, "2");
  TypeAmount(e, "5");
  e.BaseAvailable = 4;
  e.SwitchToSell();  // 5 cannot be sold from 4
  EXPECT_FALSE(e.Buying);
  EXPECT_EQ(e.Price, "");
  EXPECT_EQ(e.Total, "");
  // Raised so that selling 5 is allowed; with 4 the amount would be undone while typing and the
  // switch back would have nothing to keep.
  e.BaseAvailable = 10;
  TypePrice(e, "2");
  TypeAmount(e, "5");
  e.SwitchToBuy();  // 10 is affordable: the entry stays
  EXPECT_EQ(e.Total, "10");
  EXPECT_EQ(e.Amount, "5");
}

}  // namespace
}  // namespace norvex::ui

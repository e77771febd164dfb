/*
 * Checks the helpers that do order arithmetic on amounts held as text. The tests are tables: a
 * case is written with "." and passed through Local, so the same row runs under both decimal
 * separators. Expected results go through Local too, while the failure message prints the text as
 * written in the table. ShortBalanceText is tested apart from the separator fixture, so it runs
 * once.
 */
#include "ui/dex/trading/OrderTexts.h"

#include "SeparatorTest.h"

namespace norvex::ui {
namespace {

class OrderTextsTest : public TSeparatorTest {};

TEST_P(OrderTextsTest, HasStepPrecision) {
  // "1,5" and "1,55" hold no ".", so Local leaves them alone and a comma has to be understood
  // under both separators. An empty text and a trailing separator count as having no decimals.
  struct Case {
    const char* text;
    long double step;
    bool want;
  } const cases[] = {
      {"12", 0.01L, true}, {"1.23", 0.01L, true},     {"1.234", 0.01L, false},
      {"1,5", 0.1L, true}, {"1,55", 0.1L, false},     {"", 0.01L, true},
      {"1.", 0.01L, true}, {"0.0001", 0.0001L, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasStepPrecision(Local(c.text), c.step), c.want) << c.text;
}

TEST_P(OrderTextsTest, RoundTextToStep) {
  // With up set, the first dropped digit decides: 1.005 becomes 1.01 but 1.004 becomes 1. Without
  // it the tail is cut, so 0.1235 gives 0.123.
  struct Case {
    const char* text;
    bool up;
    long double step;
    const char* want;
  } const cases[] = {
      {"0.1235", true, 0.001L, "0.124"},
      {"0.1235", false, 0.001L, "0.123"},
      {"1.005", true, 0.01L, "1.01"},
      {"1.004", true, 0.01L, "1"},
      {".5", true, 0.01L, "0.5"},
      {"2.10", true, 0.01L, "2.1"},
      {"9.96", true, 0.1L, "10"},  // the carry's trailing separator goes
      {"", true, 0.01L, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundTextToStep(Local(c.text), c.up, c.step), Local(c.want)) << c.text;
  // A text keeps its own separator when nothing carries.
  EXPECT_EQ(RoundTextToStep(",5", true, 0.01L), "0,5");
}

TEST_P(OrderTextsTest, MultiplyAmountTexts) {
  // The step does not round the product: 12345.67 x 89.1 keeps all three decimals at a step of
  // 0.01. An empty factor counts as zero.
  struct Case {
    const char* a;
    const char* b;
    long double step;
    const char* want;
  } const cases[] = {
      {"0.5", "0.6", 0.01L, "0.3"},    {"3", "3.33", 0.01L, "9.99"},
      {"0.1", "0.2", 0.0001L, "0.02"}, {"1.1", "1.1", 0.01L, "1.21"},
      {"100", "0.002", 0.001L, "0.2"}, {"12345.67", "89.1", 0.01L, "1099999.197"},
      {"2", "", 0.01L, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MultiplyAmountTexts(Local(c.a), Local(c.b), c.step), Local(c.want))
        << c.a << " x " << c.b;
}

TEST_P(OrderTextsTest, FitAmountToTotal) {
  // The result is the largest amount on the grid, not above the given one, whose total lands on
  // the counter step. At price 0.123 an amount of 0.01 adds 0.00123, so only whole amounts give a
  // multiple of 0.001. A price that is no number gives an empty text.
  struct Case {
    const char* price;
    const char* amount;
    long double grid;
    long double counter;
    const char* want;
  } const cases[] = {
      {"0.5", "7.35", 0.01L, 0.01L, "7.34"},   // 0.5 x 7.35 has three decimals
      {"0.5", "7.34", 0.01L, 0.01L, "7.34"},   // already fits: kept
      {"0.123", "9.99", 0.01L, 0.001L, "9"},   // only whole amounts fit
      {"0.25", "1.27", 0.01L, 0.01L, "1.24"},  // multiples of 0.04
      {"3", "3.33", 0.01L, 0.01L, "3.33"},
      {"0.5", "0.01", 0.01L, 0.01L, "0"},    // nothing on the grid fits
      {"0.5", "1.75", 0.05L, 0.01L, "1.7"},  // a 0.05 grid
      {"0.0000001", "123456789.12345678", 0.00000001L, 0.0001L, "123456000"},
      {"abc", "1", 0.01L, 0.01L, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitAmountToTotal(Local(c.price), Local(c.amount), c.grid, c.counter), Local(c.want))
        << c.price << " x " << c.amount;
}

TEST(OrderTextsShortTest, ShortBalanceText) {
  // A fraction of a thousand or million is dropped, so 1500 reads 1K. The value below one keeps
  // its whole text.
  struct Case {
    long double value;
    const char* text;
    const char* want;
  } const cases[] = {
      {1234567, "1234567 USDT", "1M"},
      {1999999, "1999999", "1M"},  // cut, not rounded
      {999999999999.0L, "999999999999", "999G"},
      {1500, "1500", "1K"},
      {12.3456789012L, "12.3456789012", "12.3456789"},
      {0.5L, "0.5000000000001", "0.5000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortBalanceText(c.value, c.text), c.want) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Separators, OrderTextsTest, ::testing::Values('.', ','));

}  // namespace
}  // namespace norvex::ui

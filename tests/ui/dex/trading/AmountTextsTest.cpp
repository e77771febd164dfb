#include "ui/dex/trading/AmountTexts.h"

#include "SeparatorTest.h"

namespace norvex::ui {
namespace {

class AmountTextsTest : public TSeparatorTest {};

TEST_P(AmountTextsTest, StepDecimals) {
  EXPECT_EQ(StepDecimals(0.001L), 3);
  EXPECT_EQ(StepDecimals(0.1L), 1);
  EXPECT_EQ(StepDecimals(0.0001L), 4);
  EXPECT_EQ(StepDecimals(1), -1);  // cuts the separator away
}

TEST_P(AmountTextsTest, StepRound) {
  struct Case {
    const char* text;
    bool up;
    long double step;
    const char* want;
  };
  const Case cases[] = {
      {"0.123456", true, 0.001L, "0.123"},
      {"0.1235", true, 0.001L, "0.124"},
      {"0.1235", false, 0.001L, "0.123"},
      {"0.12", true, 0.001L, "0.12"},
      {"5", true, 0.001L, "5"},
      {"2.345", true, 0.01L, "2.35"},
      {"2.344", true, 0.01L, "2.34"},
      {"9.96", true, 0.1L, "10."},  // the carry keeps the cut length
      {"0.1995", true, 0.001L, "0.200"},
      {"0.12a4", true, 0.01L, "0.12a4"},  // not a digit where the cut falls: unchanged
      {"12.5", false, 1, "12"},
      {".5", true, 1, ".5"},  // nothing left before the cut: no out-of-range read
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepRound(Local(c.text), c.up, c.step), Local(c.want)) << c.text;
}

// A "." text on a "," machine: the cut keeps the text's own separator, a carry writes the user's.
TEST_P(AmountTextsTest, CarryWritesTheUsersSeparator) {
  EXPECT_EQ(StepRound("0.1234", true, 0.001L), "0.123");
  EXPECT_EQ(StepRound("0.1235", true, 0.001L), Local("0.124"));
  // the first "," is the separator even after a "."
  EXPECT_EQ(StepRound("1.0,55", false, 0.1L), "1.0,5");
}

TEST_P(AmountTextsTest, ShortVolumeText) {
  struct Case {
    long double amount;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {1500, "1500", "1K"},         {1999.996L, "1999.996", "1K"},  // cut, not rounded
      {2500000, "2500000", "2M"},   {1234567, "1234567", "1M"},
      {3.7e9L, "3700000000", "3G"}, {999.123456L, "999.123456", "999.1"},
      {0.5L, "0.5", "0.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortVolumeText(c.amount, Local(c.text)), Local(c.want)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Separators, AmountTextsTest, ::testing::Values('.', ','));

}  // namespace
}  // namespace norvex::ui

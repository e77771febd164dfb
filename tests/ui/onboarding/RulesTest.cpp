// The rules the onboarding screens share: logos, the progress ring, the long press.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/onboarding/Rules.h"

namespace norvex::ui::onboarding {
namespace {

struct TLogoCase {
  std::u16string Name;
  int Index;
};

TEST(AccountLogo, IndexFromTheNamesCodeUnits) {
  const TLogoCase cases[] = {
      {u"", 0},
      {u"a", 7},
      {u"alice@mail.com", 1},
      {u"\u041F\u0451\u0442\u0440", 4},
      // The hash reads negative as a signed number: the remainder keeps the sign, the logo not.
      {u"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416", 1},
      // A character outside the basic plane counts as its two code units.
      {u"\U0001F600", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountLogoIndex(c.Name), c.Index);
  EXPECT_EQ(AccountLogoName("alice@mail.com"), "acc_logo_1");
  EXPECT_EQ(AccountLogoName("\xD0\x9F\xD1\x91\xD1\x82\xD1\x80"), "acc_logo_4");
}

TEST(ProgressRing, QuarterTurnAtLeastAndNoShareWithoutATotal) {
  struct TCase {
    int64_t Current, Total;
    double Angle;
  };
  const TCase cases[] = {{10, 1000, 90},    {250, 1000, 90}, {500, 1000, 180}, {1000, 1000, 360},
                         {1200, 1000, 360}, {0, 0, 90},      {5, -1, 90},      {-5, 10, 90}};
  for (const auto& c : cases) {
    const double angle = ArcAngle(c.Current, c.Total);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_DOUBLE_EQ(angle, c.Angle) << c.Current << "/" << c.Total;
  }
}

TEST(NetworkCaptionPress, UpToThreeSecondsIsShort) {
  using std::chrono::milliseconds;
  EXPECT_FALSE(IsLongPress(milliseconds(0)));
  EXPECT_FALSE(IsLongPress(milliseconds(3000)));
  EXPECT_TRUE(IsLongPress(milliseconds(3001)));
}

}  // namespace
}  // namespace norvex::ui::onboarding

/*
 * Pure functions that keep no state, so the same input gives the same answer each time.
 */
#include "ui/onboarding/Rules.h"

#include <QString>
#include <algorithm>
#include <bit>

namespace norvex::ui::onboarding {

bool IsLongPress(std::chrono::steady_clock::duration Held) {
  return Held > kLongPress;
}

// 1 of 2 gives 180; 1 of 10 gives 36, which is raised to 90.
double ArcAngle(int64_t Current, int64_t Total) {
  if (Total <= 0) return kMinArcAngle;
  const double angle = static_cast<double>(Current) * 360.0 / static_cast<double>(Total);
  return std::clamp(angle, kMinArcAngle, 360.0);
}

int AccountLogoIndex(const std::u16string& Name) {
  uint32_t h = 0;
  for (char16_t c : Name) h = std::rotl(h, 5) ^ static_cast<uint32_t>(c);
  // For "ab", h is 97, then 3104 ^ 98 = 3138, so the logo is 8. A hash with the top bit set turns
  // negative in the cast, hence the sign change below.
  const int32_t remainder = static_cast<int32_t>(h) % 10;
  return remainder < 0 ? -remainder : remainder;
}

std::string AccountLogoName(const std::string& AccountName) {
  const QString name = QString::fromStdString(AccountName);
  return "acc_logo_" + std::to_string(AccountLogoIndex(name.toStdU16String()));
}

}  // namespace norvex::ui::onboarding

// The onboarding screens' rules that hold without a widget.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace norvex::ui::onboarding {

// A press on the network caption up to this long opens the network list, a longer one the
// hidden actions list.
inline constexpr std::chrono::milliseconds kLongPress{3000};
bool IsLongPress(std::chrono::steady_clock::duration Held);

// The arc's end angle for a share of work: never under a quarter turn so the ring stays
// visible; without a total there is no share, only the quarter turn while it spins.
inline constexpr double kMinArcAngle = 90;
double ArcAngle(int64_t Current, int64_t Total);

// The account logo's number, 0..9, from the name's UTF-16 code units.
int AccountLogoIndex(const std::u16string& Name);
std::string AccountLogoName(const std::string& AccountName);

}  // namespace norvex::ui::onboarding

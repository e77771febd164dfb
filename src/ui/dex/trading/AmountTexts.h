// Amount and price texts of the exchange rows as plain strings: the user's separator comes in
// with the text or from the local number settings, never from Qt.
#pragma once

#include <string>
#include <string_view>

namespace norvex::ui {

// The decimals a step value allows: the length of its local text minus "0." (negative for
// steps of 1 and more, which cut into the whole part).
int StepDecimals(long double Step);

// Cuts the number text T to the decimals of Step; with RoundUp a cut digit of 5 or more carries
// into the kept ones. The separator is the text's own ("," first, else "."); a carry writes the
// user's. The result may end with its separator ("9.96" at 0.1 gives "10.").
std::string StepRound(std::string_view T, bool RoundUp, long double Step);

// The volume of a book line that does not fit its row: whole thousands, millions or billions
// ("1K", "2M", "3G", cut, not rounded); a smaller amount keeps the first 5 characters of its text.
std::string ShortVolumeText(long double Amount, std::string_view VolumeText);

}  // namespace norvex::ui

// Order-entry arithmetic on decimal texts: the edits hold texts, and a price times an amount is
// worked out on those texts so that no floating-point noise reaches the screen.
#pragma once

#include <string>
#include <string_view>

namespace norvex::ui {

// True when T has no separator or no more fraction digits than Step allows.
bool HasStepPrecision(std::string_view T, long double Step);

// StepRound, then tidied: a leading separator gets a "0", trailing fraction zeros and a
// separator left at the end go (",5" -> "0,5", "2.10" -> "2.1").
std::string RoundTextToStep(std::string_view T, bool RoundUp, long double Step);

// The total of a price text and an amount text: the product cut to the decimals the two texts
// can have together, a run of 9s carried over.
std::string MultiplyAmountTexts(std::string_view A, std::string_view B, long double Step);

// The largest amount on the grid of GridStep, not above Amount, whose total at Price has no more
// decimals than CounterStep allows; exact integer arithmetic, no search. Empty when the texts are
// not plain numbers of at most 18 digits.
std::string FitAmountToTotal(std::string_view Price, std::string_view Amount, long double GridStep,
                             long double CounterStep);

// A balance that does not fit its place: whole thousands, millions or billions ("1K", "1M",
// "999G", cut, not rounded); from 1 up the first 10 characters of Text; below 1 Text itself.
std::string ShortBalanceText(long double Value, std::string_view Text);

}  // namespace norvex::ui

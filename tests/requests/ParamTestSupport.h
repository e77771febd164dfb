// Shorthand for parameter texts in tests: "a|b|c" stands for a, U+0001, b, U+0001, c.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "lib/Types.h"

namespace norvex::paramtest {

inline std::string P(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '|', '\x01');
  return s;
}

// The text with field Pos (from 1) replaced, in the same "|" shorthand.
inline std::string With(std::string_view text, size_t Pos, std::string_view value) {
  std::string out;
  size_t field = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '|') continue;
    if (field > 1) out += '|';
    out += field == Pos ? value : text.substr(start, i - start);
    ++field;
    start = i + 1;
  }
  return out;
}

// A field change and the message it must raise ("accepted" when it must pass).
struct TFieldCase {
  size_t Pos;
  std::string Value;
  const char* Message;
};

// The message a parser raises for the text, or "accepted".
template <typename TParse>
std::string Outcome(TParse&& Parse, std::string_view text) {
  try {
    Parse(P(text));
    return "accepted";
  } catch (const ERequireException& e) {
    return e.what();
  }
}

// Runs every field change against the valid text.
template <typename TParse, typename TCases>
void ExpectOutcomes(TParse&& Parse, std::string_view valid, const TCases& cases) {
  for (const TFieldCase& c : cases)
    EXPECT_EQ(Outcome(Parse, With(valid, c.Pos, c.Value)), c.Message)
        << "field " << c.Pos << " = '" << c.Value << "'";
}

}  // namespace norvex::paramtest

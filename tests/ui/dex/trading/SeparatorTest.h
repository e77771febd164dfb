// Amount-text cases run under "." and "," as the user's decimal separator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lib/NumberFormat.h"

namespace norvex::ui {

// Sets the separator of the case and puts "." back afterwards.
class TSeparatorTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetLocalFormatSettings(TFormatSettings{GetParam()}); }
  void TearDown() override { SetLocalFormatSettings(TFormatSettings{'.'}); }
  // The case's text with "." written as the separator under test.
  static std::string Local(std::string text) {
    for (char& c : text)
      if (c == '.') c = GetParam();
    return text;
  }
};

}  // namespace norvex::ui

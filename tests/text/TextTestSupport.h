// The language and the system locale of a text test, restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "text/TextLanguage.h"
#include "text/TextTable.h"

namespace norvex::test {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { UseLocale("en_US", "."); }
  void TearDown() override {
    SetLanguage(0);
    SetSystemLocaleSource({});
    SetTextSites({});
  }
  static void UseLocale(const std::string& Code, const std::string& Separator) {
    SetSystemLocaleSource([=] { return TSystemLocale{Code, Separator}; });
  }
};

}  // namespace norvex::test

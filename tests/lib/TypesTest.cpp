/*
 * Pins down the result type and the raising helpers that other code reports errors through.
 * TBoolean carries success or a message with a code, and RequireResult turns a failed one into an
 * exception. The Require family raises ERequireException, the PanicIf family EPanicException, and
 * Protect converts what its callable throws into a panic with the caller's code.
 */
#include "lib/Types.h"

#include <gtest/gtest.h>

#include "support/Raises.h"

namespace norvex {
namespace {

TEST(TBooleanTest, CreateNormalises) {
  struct Case {
    bool valid;
    const char* message;
    int32_t code;
    const char* wantMessage;
    int32_t wantCode;
  };
  // Success drops the message and code it was given, while a failure without text gets a default
  // one, so a failed result has something to show.
  const Case cases[] = {
      {true, "ignored", 5, "", 0},
      {false, "", 7, "unknown error", 7},
      {false, "no fee", 7, "no fee", 7},
  };
  for (const Case& c : cases) {
    const TBoolean r = TBoolean::Create(c.valid, c.message, c.code);
    EXPECT_EQ(r.Valid, c.valid);
    EXPECT_EQ(r.ErrorMessage, c.wantMessage);
    EXPECT_EQ(r.ErrorCode, c.wantCode);
    EXPECT_EQ(static_cast<bool>(r), c.valid);
    EXPECT_EQ(!r, !c.valid);
  }
}

TEST(ChecksTest, SensesAndCodes) {
  EXPECT_NO_THROW(Require(true, "x"));
  EXPECT_NO_THROW(PanicIf(false, "x"));
  try {
    Require(false, "invalid amount");
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "invalid amount");
    EXPECT_EQ(e.Code(), 0);
  }
  try {
    PanicIf(true, "chain wrong block index");
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "chain wrong block index");
    // PanicIf takes no code and reports 2; PanicIfCode lets the caller choose.
    EXPECT_EQ(e.Code(), 2);
  }
  try {
    PanicIfCode(true, "other network", 3);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), 3);
  }
}

TEST(ChecksTest, RequireFmtAndResult) {
  EXPECT_NO_THROW(RequireFmt(true, "%s %d", "never", 1));
  try {
    RequireFmt(false, "wrong %s at %d", "index", 42);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "wrong index at 42");
  }
  EXPECT_NO_THROW(RequireResult(TBoolean::Ok()));
  try {
    RequireResult(TBoolean::Fail("no fee", 9));
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "no fee");
    // The code 9 survives the step from result to exception, unlike a plain Require, which reports
    // 0.
    EXPECT_EQ(e.Code(), 9);
  }
}

TEST(ChecksTest, ProtectReplacesTheCode) {
  try {
    // Require raises with code 0 here; Protect keeps the text but changes both the type and the
    // code, which becomes 4.
    Protect([] { Require(false, "port in use"); }, kPanicServerStart);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "port in use");
    EXPECT_EQ(e.Code(), 4);
  }
  try {
    // Exceptions from outside the project's own hierarchy are converted too.
    Protect([] { throw std::runtime_error("plain"); }, 0);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "plain");
    EXPECT_EQ(e.Code(), 0);
  }
  EXPECT_NO_THROW(Protect([] {}, 4));
}

TEST(ChecksTest, RaiseErrorIsPlainBase) {
  EXPECT_RAISES(RaiseError("x"), Exception, "x");
  EXPECT_RAISES(RaiseErrorFmt("%d files", 3), Exception, "3 files");
}

}  // namespace
}  // namespace norvex

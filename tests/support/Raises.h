// Expected errors: the statement must raise exactly the given exception type (not a base, not a
// derived one) with exactly the given message.
//
//   EXPECT_RAISES(chain.Get(5), EInOutError, "read chain: file too short");
//   EXPECT_RAISES_IO(ReadX(path), "open " + path + ": " + ErrnoText(ENOENT), path, ENOENT);
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

#include "lib/Types.h"

namespace norvex::test {

// The failure text for an exception of another type than expected.
inline std::string Described(const std::exception& e) {
  return std::string(typeid(e).name()) + " \"" + e.what() + "\"";
}

template <typename E, typename F, typename Check>
::testing::AssertionResult RaisesChecked(F&& statement, const std::string& message, Check check) {
  try {
    statement();
  } catch (const std::exception& e) {
    const auto* expected = dynamic_cast<const E*>(&e);
    if (expected == nullptr || typeid(e) != typeid(E))
      return ::testing::AssertionFailure()
             << "raised " << Described(e) << ", expected " << typeid(E).name();
    if (message != e.what())
      return ::testing::AssertionFailure()
             << "raised the message \"" << e.what() << "\", expected \"" << message << "\"";
    return check(*expected);
  } catch (...) {
    return ::testing::AssertionFailure() << "raised something that is no std::exception";
  }
  return ::testing::AssertionFailure() << "raised nothing, expected " << typeid(E).name();
}

template <typename E, typename F>
::testing::AssertionResult Raises(F&& statement, const std::string& message) {
  return RaisesChecked<E>(statement, message,
                          [](const E&) { return ::testing::AssertionSuccess(); });
}

// An I/O failure must also name the file and the system's error.
template <typename F>
::testing::AssertionResult RaisesInOut(F&& statement, const std::string& message,
                                       const std::string& path, int error) {
  return RaisesChecked<EInOutError>(statement, message, [&](const EInOutError& e) {
    if (e.Path() != path || e.Error() != error)
      return ::testing::AssertionFailure()
             << "raised for \"" << e.Path() << "\" error " << e.Error() << ", expected \"" << path
             << "\" error " << error;
    return ::testing::AssertionSuccess();
  });
}

}  // namespace norvex::test

#define EXPECT_RAISES(statement, type, message) \
  EXPECT_TRUE(::norvex::test::Raises<type>([&] { statement; }, message))
#define ASSERT_RAISES(statement, type, message) \
  ASSERT_TRUE(::norvex::test::Raises<type>([&] { statement; }, message))
#define EXPECT_RAISES_IO(statement, message, path, error) \
  EXPECT_TRUE(::norvex::test::RaisesInOut([&] { statement; }, message, path, error))

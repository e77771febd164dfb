/*
 * Checks how DescribeException sorts a caught exception into a kind, code, class name and
 * messages. Two helpers make the exception pointers, one plain and one with an inner exception. A
 * table then compares every field, and a last test covers a thrown object that is no exception
 * class.
 */
#include "app/ExceptionKinds.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace norvex {
namespace {

// E is deduced from the argument, so the pointer keeps the concrete type and the class name can be
// checked.
template <typename E>
std::exception_ptr Ptr(E e) {
  return std::make_exception_ptr(std::move(e));
}

std::exception_ptr Nested(const std::string& Outer, const std::string& Inner) {
  try {
    try {
      throw std::runtime_error(Inner);
    } catch (...) {
      // Must run inside the handler, because throw_with_nested captures the exception being
      // handled as the inner one.
      std::throw_with_nested(Exception(Outer));
    }
  } catch (...) {
    return std::current_exception();
  }
}

TEST(ExceptionKinds, KindCodeClassAndMessages) {
  struct Case {
    std::exception_ptr Error;
    TExceptionKind Kind;
    int32_t Code;
    const char* ClassName;
    const char* Message;
    const char* BaseMessage;
  };
  // Only panic and require errors report their code: EInOutError is given 28 but yields 0. A panic
  // without a code yields 2. The nested class names are those of libstdc++.
  const Case cases[] = {
      {Ptr(EAbort()), TExceptionKind::Abort, 0, "EAbort", "Operation aborted", "Operation aborted"},
      {Ptr(EPanicException("Restart application", 0)), TExceptionKind::Panic, 0, "EPanicException",
       "Restart application", "Restart application"},
      {Ptr(EPanicException("bad link")), TExceptionKind::Panic, 2, "EPanicException", "bad link",
       "bad link"},
      {Ptr(ERequireException("must logged in", 7)), TExceptionKind::Require, 7, "ERequireException",
       "must logged in", "must logged in"},
      {Ptr(EInOutError("disk full", "/x", 28)), TExceptionKind::Other, 0, "EInOutError",
       "disk full", "disk full"},
      {Ptr(std::out_of_range("index")), TExceptionKind::Other, 0, "std::out_of_range", "index",
       "index"},
      {Nested("outer", "inner"), TExceptionKind::Other, 0,
       "std::_Nested_exception<norvex::Exception>", "outer", "inner"},
      // An inner exception with an empty message leaves the outer one.
      {Nested("outer", ""), TExceptionKind::Other, 0, "std::_Nested_exception<norvex::Exception>",
       "outer", "outer"},
  };
  for (const Case& c : cases) {
    const TExceptionInfo info = DescribeException(c.Error);
    EXPECT_EQ(info.Kind, c.Kind) << c.Message;
    EXPECT_EQ(info.Code, c.Code) << c.Message;
    EXPECT_EQ(info.ClassName, c.ClassName) << c.Message;
    EXPECT_EQ(info.Message, c.Message);
    EXPECT_EQ(info.BaseMessage, c.BaseMessage) << c.Message;
  }
}

TEST(ExceptionKinds, ForeignObjectsAreNoExceptions) {
  EXPECT_EQ(DescribeException(std::make_exception_ptr(42)).Kind, TExceptionKind::Foreign);
}

}  // namespace
}  // namespace norvex

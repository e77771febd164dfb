// How the application's exception sink tells exceptions apart: the kind decides what the user
// sees, the class name and message go to the "net" log first.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "lib/Types.h"
// EAbort, the silent abort: dropped by the sink before anything is logged.
#include "net/WorkerRun.h"

namespace norvex {

enum class TExceptionKind : uint8_t {
  Abort,    // EAbort
  Panic,    // EPanicException, with its code
  Require,  // ERequireException
  Other,    // any other std::exception
  Foreign,  // not a std::exception at all
};

struct TExceptionInfo {
  TExceptionKind Kind = TExceptionKind::Other;
  int32_t Code = 0;       // the panic's or the check's code
  std::string ClassName;  // "EPanicException", "ERequireException", ... or the C++ type name
  std::string Message;    // the exception's own message
  // The innermost non-empty message of its chain of nested exceptions, else Message.
  std::string BaseMessage;
};

TExceptionInfo DescribeException(std::exception_ptr Error);

}  // namespace norvex

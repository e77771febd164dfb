/*
 * Turns a caught exception into a record of kind, code, class name and messages. DescribeException
 * rethrows the pointer twice: once to sort it into a kind, once to walk its nested chain for the
 * deepest message that has text.
 */
#include "app/ExceptionKinds.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace norvex {

namespace {

std::string TypeName(const std::type_info& Type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the text must be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 && name ? name.get() : Type.name();
  // Our own classes are known by their bare names.
  const std::string prefix = "norvex::";
  if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
  return text;
}

// The innermost non-empty message below E, or empty.
std::string InnerMessage(const std::exception& E) {
  try {
    std::rethrow_if_nested(E);
  } catch (const std::exception& inner) {
    // The deepest text wins: for messages "a" over "b" over an empty one, the result is "b".
    std::string deeper = InnerMessage(inner);
    return deeper.empty() ? std::string(inner.what()) : deeper;
  } catch (...) {
  }
  return {};
}

}  // namespace

TExceptionInfo DescribeException(std::exception_ptr Error) {
  TExceptionInfo info;
  // A null pointer can't be rethrown; it leaves the texts empty.
  if (!Error) {
    info.Kind = TExceptionKind::Foreign;
    return info;
  }
  // Specific handlers must precede std::exception, which would otherwise take their cases.
  try {
    std::rethrow_exception(Error);
  } catch (const EAbort& e) {
    info.Kind = TExceptionKind::Abort;
    info.ClassName = "EAbort";
    info.Message = e.what();
  } catch (const EPanicException& e) {
    info.Kind = TExceptionKind::Panic;
    info.Code = e.Code();
    info.ClassName = TypeName(typeid(e));
    info.Message = e.what();
  } catch (const ERequireException& e) {
    info.Kind = TExceptionKind::Require;
    info.Code = e.Code();
    info.ClassName = TypeName(typeid(e));
    info.Message = e.what();
  } catch (const std::exception& e) {
    info.Kind = TExceptionKind::Other;
    info.ClassName = TypeName(typeid(e));
    info.Message = e.what();
  } catch (...) {
    info.Kind = TExceptionKind::Foreign;
    info.ClassName = "unknown exception";
    return info;
  }
  // Foreign errors have returned by now, so this handler needs no catch-all.
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& e) {
    std::string inner = InnerMessage(e);
    info.BaseMessage = inner.empty() ? info.Message : inner;
  }
  return info;
}

}  // namespace norvex

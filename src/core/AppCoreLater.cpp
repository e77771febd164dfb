// The operations whose services come with later work: each raises one clear error until its
// service is composed and the operation is built. None of them pretends to work.
//
// DoMoveApp, the update operations, the rates and the program's version wait for the update and
// exchange-rate services to be composed.
#include "core/AppCore.h"
#include "lib/Types.h"

namespace norvex {

namespace {

[[noreturn]] void NotAvailable(const char* Name) {
  ThrowRequire(std::string("operation not available yet: ") + Name, 0);
}

}  // namespace

std::string TAppCore::DoMoveApp(const std::string&) {
  NotAvailable("DoMoveApp");
}

void TAppCore::SetAvailableUpdate(const std::string&, const std::string&, TDateTime) {
  NotAvailable("SetAvailableUpdate");
}

void TAppCore::ShowUpdate() {
  NotAvailable("ShowUpdate");
}

void TAppCore::DoGetUpdates(bool) {
  NotAvailable("DoGetUpdates");
}

void TAppCore::DoStartUpdate(bool, bool) {
  NotAvailable("DoStartUpdate");
}

void TAppCore::DoCancelUpdate() {
  NotAvailable("DoCancelUpdate");
}

long double TAppCore::GetRate(const std::string&, const std::string&) {
  NotAvailable("GetRate");
}

std::string TAppCore::GetAppVersion() {
  NotAvailable("GetAppVersion");
}

TDateTime TAppCore::GetAppDate() {
  NotAvailable("GetAppDate");
}

queries::TLocalFiles TAppCore::GetLocalFiles() {
  NotAvailable("GetLocalFiles");
}

}  // namespace norvex

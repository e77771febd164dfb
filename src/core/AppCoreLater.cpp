// The operations whose services come with later work: each raises one clear error until its
// service is composed and the operation is built. None of them pretends to work.
//
// DoMoveApp waits for the update service.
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

void TAppCore::DoNftForge(const std::string&, const std::string&, const std::string&,
                          const std::string&, bool, bool, bool, long double, const TCoautors&,
                          uint64_t, const std::string&, int64_t, const std::string&, int64_t,
                          const std::string&, int64_t, const std::string&) {
  NotAvailable("DoNftForge");
}

void TAppCore::DoNftForgeItem(int64_t, uint64_t, const std::string&) {
  NotAvailable("DoNftForgeItem");
}

void TAppCore::DoNftBurn(int64_t) {
  NotAvailable("DoNftBurn");
}

void TAppCore::DoNftTransfer(int64_t, const std::string&) {
  NotAvailable("DoNftTransfer");
}

void TAppCore::DoNftAddBid(int64_t, int64_t, const std::string&, long double, long double,
                           const std::string&, const std::string&) {
  NotAvailable("DoNftAddBid");
}

void TAppCore::DoNftSetAvailable(int64_t, bool) {
  NotAvailable("DoNftSetAvailable");
}

void TAppCore::DoNftApprove(int64_t) {
  NotAvailable("DoNftApprove");
}

void TAppCore::DoNftReject(int64_t) {
  NotAvailable("DoNftReject");
}

void TAppCore::DoNftSetSale(int64_t) {
  NotAvailable("DoNftSetSale");
}

void TAppCore::DoNftCancel(int64_t) {
  NotAvailable("DoNftCancel");
}

void TAppCore::DoNftBuy(int32_t, int64_t, const std::string&, int64_t, const std::string&, int64_t,
                        const std::string&, long double) {
  NotAvailable("DoNftBuy");
}

void TAppCore::DoNftAddPayment(int32_t, int64_t, const std::string&, int64_t, const std::string&,
                               long double) {
  NotAvailable("DoNftAddPayment");
}

}  // namespace norvex

/*
 * Hands what the cloud core reports or asks for on to the application, keeping no state and no
 * queue of its own. Each call reads a process-wide reference, AppCore or UI, at that moment, so a
 * core or screen that appears later gets just the calls made from then on. Status reports and
 * screen calls are skipped while their target is null; token operations and the balance query go
 * through RequireCore and raise ERequireException instead.
 */
#include "storage/CloudAppHost.h"

#include "app/AppRefs.h"
#include "lib/Types.h"

namespace norvex {

namespace {

// Operations that move tokens or answer the service need the core: without it they fail, so
// the service is told so instead of being answered as if they had run.
IAppCore& RequireCore() {
  // Copied once, so that the null test and the dereference work on the same value even if the
  // global is changed in between.
  const auto core = AppCore;
  if (!core) throw ERequireException("application core not running");
  return *core;
}

}  // namespace

void TCloudAppHost::SetCloudBalance(const std::string& Address, const std::string& Symbol,
                                    long double Amount) {
  if (const auto core = AppCore) core->SetCloudBalance(Address, Symbol, Amount);
}

void TCloudAppHost::SetCloudConnected(bool Connected) {
  if (const auto core = AppCore) core->SetCloudConnected(Connected);
}

void TCloudAppHost::SetCloudConnecting() {
  if (const auto core = AppCore) core->SetCloudConnecting();
}

void TCloudAppHost::SetCloudDynamicCommission(long double BTC, long double LTC, long double ETH) {
  if (const auto core = AppCore) core->SetCloudDynamicCommission(BTC, LTC, ETH);
}

void TCloudAppHost::SetCloudStaticCommission(long double BTC, long double LTC, long double ETH) {
  if (const auto core = AppCore) core->SetCloudStaticCommission(BTC, LTC, ETH);
}

void TCloudAppHost::SetCloudError(const std::string& Code, const std::string& Text) {
  if (const auto core = AppCore) core->SetCloudError(Code, Text);
}

void TCloudAppHost::SetCloudExchangeResult() {
  if (const auto core = AppCore) core->SetCloudExchangeResult("");
}

void TCloudAppHost::SetCloudLogin() {
  if (const auto core = AppCore) core->SetCloudLogin();
}

void TCloudAppHost::SetCloudRatio(long double BTC, long double LTC, long double ETH,
                                  long double TRX) {
  if (const auto core = AppCore) core->SetCloudRatio(BTC, LTC, ETH, TRX);
}

void TCloudAppHost::DoForgingBySymbol(int64_t Buyer, const std::string& Symbol, long double Amount,
                                      long double Ratio, long double Commission) {
  RequireCore().DoForgingBySymbol(Buyer, Symbol, Amount, Ratio, Commission);
}

// A balance has to be returned, and a made-up zero could not be told from an empty account; a
// missing core therefore raises here.
long double TCloudAppHost::GetBalance(const std::string& Symbol, bool Available) {
  return RequireCore().GetBalance(Symbol, Available);
}

void TCloudAppHost::DoTransfer(const std::string& Symbol, const std::string& To,
                               long double Amount) {
  RequireCore().DoTransfer(Symbol, To, Amount);
}

void TCloudAppHost::DoCloudExchangeTransfer(const std::string& Symbol, const std::string& To,
                                            long double Amount) {
  RequireCore().DoCloudExchangeTransfer(Symbol, To, Amount);
}

void TCloudAppHost::DoBurnToken(const std::string& Symbol, long double Amount) {
  RequireCore().DoBurnToken(Symbol, Amount);
}

// Lock, cancel and unlock are passed on singly, with no pairing kept here: if the screens appear
// between two calls, they get the unlock without its lock.
void TCloudAppHost::WaitLock() {
  if (const auto ui = UI) ui->WaitLock();
}

void TCloudAppHost::WaitCancel() {
  if (const auto ui = UI) ui->WaitCancel();
}

void TCloudAppHost::WaitUnlock() {
  if (const auto ui = UI) ui->WaitUnlock();
}

void TCloudAppHost::ShowException(const std::string& Text) {
  if (const auto ui = UI) ui->ShowException(Text);
}

void TCloudAppHost::ShowMessage(const std::string& Text) {
  if (const auto ui = UI) ui->ShowMessage(Text);
}

}  // namespace norvex

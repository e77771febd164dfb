// The update operations over the update service, the install screen's copy and what the program
// knows about itself (version, date, the files it keeps on the device).
#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "core/UpdateEvents.h"
#include "queries/ChainReads.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesDevice.h"

namespace norvex {

namespace {

// The screens show the device's local time.
TDateTime LocalDateTime(int64_t UnixSeconds) {
  return queries::UnixToLocalDateTime(TUnixTime{UnixSeconds});
}

}  // namespace

void TUpdateAppCoreEvents::SetAvailableUpdate(const std::string& Version,
                                              const std::string& Description, int64_t UnixTime) {
  if (!FCore.Stopping()) FCore.SetAvailableUpdate(Version, Description, LocalDateTime(UnixTime));
}

void TUpdateAppCoreEvents::HandleException(std::exception_ptr Error) {
  FCore.HandleException(Error);
}

// The update core itself may be the one stopping: nothing is started or cancelled then.
void TUpdateAppCoreEvents::DoCancelUpdate() {
  if (!FCore.Stopping()) FCore.DoCancelUpdate();
}

void TUpdateAppCoreEvents::Terminate() {
  if (!FCore.Stopping()) FCore.Terminate();
}

void TUpdateAppCoreEvents::ShowMessage(const std::string& Text) {
  if (UI) UI->ShowMessage(Text);
}

void TUpdateAppCoreEvents::DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) {
  if (UI) UI->DoReceiveUpdate(ContentLength, ReadCount, Abort);
}

void TUpdateAppCoreEvents::DoInstallAction(const std::string& Text) {
  if (UI) UI->DoInstallAction(Text, 0);
}

std::string TAppCore::DoMoveApp(const std::string& ToPath) {
  // The install screen's own step: the update service is the first thing made.
  Require(FUpdateCore != nullptr, "the application core has not started");
  std::string movedApp;
  FUpdateCore->DoMoveApp(ToPath, FDataPath, movedApp);
  return movedApp;
}

void TAppCore::SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                  TDateTime Date) {
  if (!Started()) return;
  UI->SetAvailableUpdate(Version, Description, Date);
}

void TAppCore::ShowUpdate() {
  RequireStarted();
  UI->ShowUpdate();
  DoGetUpdates(true);
}

void TAppCore::DoGetUpdates(bool Async) {
  RequireStarted();
  if (Async)
    FUpdateCore->DoGetUpdatesAsync(true);
  else
    FUpdateCore->DoGetUpdatesSync(true);
}

void TAppCore::DoStartUpdate(bool Force, bool Silent) {
  RequireStarted();
  if (!Silent) {
    UI->DoBeginUpdate();
    UI->WaitLock();
  }
  FUpdateCore->DoStartUpdate(Force, Silent);
}

void TAppCore::DoCancelUpdate() {
  if (!Started()) return;
  FUpdateCore->DoCancelUpdate();
  UI->DoCancelUpdate();
  UI->WaitUnlock();
}

std::string TAppCore::GetAppVersion() {
  return FUpdateCore ? FUpdateCore->AppVersion() : std::string();
}

TDateTime TAppCore::GetAppDate() {
  if (!FUpdateCore) return 0;
  return FUpdateCore->AppDate() != 0 ? LocalDateTime(FUpdateCore->AppDate()) : 0;
}

queries::TLocalFiles TAppCore::GetLocalFiles() {
  RequireStarted();
  return FQueriesCore->Device().GetLocalFiles(FUpdateCore->AppPath(), FDataPath);
}

}  // namespace norvex

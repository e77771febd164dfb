// What the update service reports: the offer, failures, the end of a run and the program's end
// go through the core's own operations, download progress and install steps to the screens.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "net/UpdateCore.h"

namespace norvex {

class TAppCore;

class TUpdateAppCoreEvents : public IUpdateEvents {
 public:
  explicit TUpdateAppCoreEvents(TAppCore& Core) : FCore(Core) {}
  void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                          int64_t UnixTime) override;
  void HandleException(std::exception_ptr Error) override;
  void DoCancelUpdate() override;
  void Terminate() override;
  void ShowMessage(const std::string& Text) override;
  void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) override;
  void DoInstallAction(const std::string& Text) override;

 private:
  TAppCore& FCore;
};

}  // namespace norvex

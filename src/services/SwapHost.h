// What the swap client asks of the application core. The client calls it on the main thread only.
#pragma once

#include <exception>
#include <string>

#include "app/IAppCore.h"

namespace norvex {

class IJOVSwapHost {
 public:
  virtual ~IJOVSwapHost() = default;

  // The token kept for the signed-in account; empty when none.
  virtual std::string GetJOVSwapAPIToken() = 0;
  virtual void SetJOVSwapAPIToken(const std::string& token) = 0;
  virtual bool IsScreenLocked() = 0;
  // The automatic refresh goes through the core, as the screens' own requests do.
  virtual void JOVSwapGetTransactions() = 0;
  virtual void HandleException(std::exception_ptr error) = 0;
};

class TJOVSwapAppCoreHost : public IJOVSwapHost {
 public:
  explicit TJOVSwapAppCoreHost(IAppCore& core) : FCore(core) {}

  std::string GetJOVSwapAPIToken() override { return FCore.GetJOVSwapAPIToken(); }
  void SetJOVSwapAPIToken(const std::string& token) override { FCore.SetJOVSwapAPIToken(token); }
  bool IsScreenLocked() override { return FCore.IsScreenLocked(); }
  void JOVSwapGetTransactions() override { FCore.JOVSwapGetTransactions(); }
  void HandleException(std::exception_ptr error) override { FCore.HandleException(error); }

 private:
  IAppCore& FCore;
};

}  // namespace norvex

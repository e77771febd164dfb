// What the shell hands to screens that exist. A screen implements the ports it takes part in;
// the shell finds them with a cast and calls nothing on a screen that does not implement one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace norvex::ui {

// The blockchain status screen's waiting layer.
class IWaitingScreen {
 public:
  virtual ~IWaitingScreen() = default;
  virtual void ShowWait(const std::string& Text, QWidget* Over) = 0;
  virtual void HideWait() = 0;
  virtual void ShowStatus(const std::string& Status) = 0;
  virtual void ShowText(const std::string& Text) = 0;
  virtual void DoProcess(int64_t Received, int64_t Total) = 0;
  virtual void ShowButton(const std::string& Caption) = 0;
};

// A screen's busy state.
class IBusyScreen {
 public:
  virtual ~IBusyScreen() = default;
  virtual void ShowWait(bool Busy) = 0;
};

// A screen that takes a file the user chose.
class ISelectFileScreen {
 public:
  virtual ~ISelectFileScreen() = default;
  virtual void DoSelectFile(const std::string& FileName, int32_t TargetID) = 0;
};

class INetworkScreen {
 public:
  virtual ~INetworkScreen() = default;
  virtual void SetNetwork(const std::string& NetworkName) = 0;
};

class IAccountScreen {
 public:
  virtual ~IAccountScreen() = default;
  virtual void SetAccounts(const std::vector<std::string>& Accounts) = 0;
  virtual void SetAccount(const std::string& AccountName) = 0;
};

}  // namespace norvex::ui

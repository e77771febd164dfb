// What the shell hands to the node screens.
#pragma once

#include <cstdint>
#include <string>

#include "lib/UnixTime.h"

namespace norvex::ui {

// The node link's state as the node and statistics screens show it.
class IUptimeScreen {
 public:
  virtual ~IUptimeScreen() = default;
  virtual void SetUptime(const std::string& UptimeText, bool Connected) = 0;
};

// The update screen: the running version, the one found, and the download.
class IUpdateScreen {
 public:
  virtual ~IUpdateScreen() = default;
  virtual void SetVersionInfo(const std::string& AppVersion, TDateTime AppDate) = 0;
  virtual void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                  TDateTime Date) = 0;
  virtual void DoBeginUpdate() = 0;
  virtual void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) = 0;
  virtual void DoEndUpdate() = 0;
  virtual void DoCancelUpdate() = 0;
};

}  // namespace norvex::ui

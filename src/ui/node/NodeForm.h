// The node tab: a clock, the node link's uptime and an on/off switch, and the entries to the
// statistics, key export, node update and the network's block explorer.
#pragma once

#include <QTimer>
#include <functional>

#include "lib/UnixTime.h"
#include "ui/base/BaseForm.h"
#include "ui/node/NodePorts.h"
#include "ui/shell/ScreenPorts.h"

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace norvex::ui {

class TPressRow;
class TStyledSwitchFrame;
class TSwitchFrame;

// Local wall time as a date-time value.
using TWallClock = std::function<TDateTime()>;
TDateTime LocalNow();

class TNodeForm : public TBaseForm, public IUptimeScreen, public INetworkScreen {
 public:
  explicit TNodeForm(TWallClock Now = LocalNow, QWidget* Parent = nullptr);

  void SetNetwork(const std::string& Network) override;
  void SetUptime(const std::string& UptimeText, bool Connected) override;

  // The clock's tick: the time now, and the next tick on the next full minute.
  void DateTimeTimerTimer();
  const QTimer& DateTimeTimer() const { return FDateTimeTimer; }
  TSwitchFrame* SwitchFrame() const;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void OnConnectionSwitchChange();
  void UpdateExplorerEntry();

  TWallClock FNow;
  QTimer FDateTimeTimer;
  bool FConnected = false;
  QLabel* FTimeLabel;
  QLabel* FUpTimeValueLabel;
  QLabel* FNodeStatusLabel;
  TStyledSwitchFrame* FSwitch;
  TPressRow* FOpenExplorer;
};

}  // namespace norvex::ui

// The node's status and uptime in more detail, and the entry to the local files.
#pragma once

#include "ui/base/BaseForm.h"
#include "ui/node/NodePorts.h"

class QLabel;

namespace norvex::ui {

class TNodeStatisticsForm : public TBaseForm, public IUptimeScreen {
 public:
  explicit TNodeStatisticsForm(QWidget* Parent = nullptr);
  void SetUptime(const std::string& UptimeText, bool Connected) override;

 private:
  QLabel* FUpTimeValueLabel;
  QLabel* FLabel2;
  QLabel* FStatusModeLabel;
  QWidget* FCircle2;
  QLabel* FOpenExplorerText;
};

}  // namespace norvex::ui

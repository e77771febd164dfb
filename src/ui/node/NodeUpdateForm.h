// The running version and, once found, the available one; the button starts the update (held
// longer than 3 s it forces it) and a busy layer shows the download with a way to cancel it.
#pragma once

#include <QVariantAnimation>
#include <chrono>
#include <functional>

#include "ui/base/BaseForm.h"
#include "ui/node/NodePorts.h"
#include "ui/shell/IShowFormHandler.h"

class QGraphicsOpacityEffect;
class QLabel;

namespace norvex::ui {

class TExecuteFrame;
class TPressRow;

// A press held longer than this forces the update.
inline constexpr auto kForceUpdateHold = std::chrono::milliseconds(3000);
// The available-version panel opens over this time.
inline constexpr int kPanelOpenMs = 200;

using TTickClock = std::function<std::chrono::steady_clock::time_point()>;

class TNodeUpdateForm : public TBaseForm, public IUpdateScreen, public IShowFormHandler {
 public:
  explicit TNodeUpdateForm(TTickClock Clock = std::chrono::steady_clock::now,
                           QWidget* Parent = nullptr);

  void SetVersionInfo(const std::string& AppVersion, TDateTime AppDate) override;
  void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                          TDateTime Date) override;
  void DoBeginUpdate() override;
  void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) override;
  void DoEndUpdate() override;
  void DoCancelUpdate() override;

  void SetHeaderArea(float Top, float Bottom) override;
  void SetHeaderColors(uint32_t, uint32_t) override {}
  bool UseCoreHeader() override { return false; }

  QWidget* Panel() const { return FRectangle1; }
  QVariantAnimation& PanelAnimation() { return FFloatAnimation1; }
  TExecuteFrame* ExecuteFrame() const { return FExecuteFrame; }
  TPressRow* UpdateButton() const { return FRectangle2; }

 private:
  void Rectangle2MouseDown();
  void Rectangle2Click();

  TTickClock FClock;
  std::chrono::steady_clock::time_point DownUpdateTickCount{};
  QLabel* FLabel3;
  QLabel* FText2;
  QWidget* FRectangle1;
  QGraphicsOpacityEffect* FPanelOpacity;
  QLabel* FLabel5;
  QLabel* FLabel6;
  QLabel* FLabel1;
  TPressRow* FRectangle2;
  QVariantAnimation FFloatAnimation1;
  TExecuteFrame* FExecuteFrame;
  // The user cancelled: the next progress report asks the download to stop.
  bool FAbort = false;
};

}  // namespace norvex::ui

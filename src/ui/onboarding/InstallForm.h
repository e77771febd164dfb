// Shown when the program runs from the downloads folder: moves it to its install folder on a
// worker, lists the steps, then offers to launch the moved copy.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/shell/IShowFormHandler.h"

class QLabel;
class QStackedWidget;
class QThread;
class QVBoxLayout;

namespace norvex::ui::onboarding {

class TCaptionButton;

class TInstallForm : public QWidget, public IShowFormHandler {
 public:
  TInstallForm();
  ~TInstallForm() override;

  // A line of the step log; Threshold 1 marks it as the failure.
  void DoInstallAction(const std::string& Text, int32_t Threshold);

  void SetHeaderArea(float Top, float) override;
  void SetHeaderColors(uint32_t, uint32_t) override {}
  bool UseCoreHeader() override { return false; }

  // Starts the moved program on its own; false when it could not be started.
  std::function<bool(const std::string&)> Launch;
  // The desktop folder the shortcut goes into.
  std::function<std::string()> DesktopFolder;

  int Page() const;
  std::vector<std::pair<std::string, bool>> LogLines() const;
  const std::string& MovedApp() const { return FMovedApp; }
  QLabel* TargetFolder() const { return FTarget; }
  TCaptionButton* BackButton() const { return FBack; }
  TCaptionButton* MoveButton() const { return FMove; }
  // Waits for a running move to end (tests and shutdown).
  void WaitMoved();

 private:
  void Move();
  void MoveEnded(const std::string& Error);
  void CreateShortcut();
  void StartMoved();

  QStackedWidget* FPages;
  QLabel* FTarget;
  QWidget* FLog;
  QVBoxLayout* FLogLayout;
  TCaptionButton* FBack;
  TCaptionButton* FMove;
  QThread* FWorker = nullptr;
  std::string FMovedApp;
};

}  // namespace norvex::ui::onboarding

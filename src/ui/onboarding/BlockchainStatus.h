// The screen shown at start once a network is chosen: the node mode, then the chain's download,
// unpacking and reception as a ring with two lines, until the chain is ready.
#pragma once

#include <string>

#include "ui/base/BaseForm.h"
#include "ui/shell/IShowFormHandler.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;
class QCheckBox;

namespace norvex::ui {
class IMonotonicClock;
}

namespace norvex::ui::onboarding {

class TArcSeam;
class TCaptionButton;
class TListPopup;
class TNetworkCaption;
class TUpdateVersionFrame;

class TBlockchainStatus : public TBaseForm,
                          public IWaitingScreen,
                          public INetworkScreen,
                          public IShowFormHandler {
 public:
  explicit TBlockchainStatus(IMonotonicClock& Clock);

  void SetNetwork(const std::string& NetworkName) override;
  void ShowNetworkSelect();
  void ShowWait(const std::string& Text, QWidget* Over) override;
  void HideWait() override;
  void ShowStatus(const std::string& Status) override;
  void ShowText(const std::string& Text) override;
  void DoProcess(int64_t Received, int64_t Total) override;
  void ShowButton(const std::string& Caption) override;
  void SetAvailableUpdate(const std::string& Version);

  void SetHeaderArea(float Top, float Height) override;
  void SetHeaderColors(uint32_t FillColor, uint32_t TextColor) override;
  bool UseCoreHeader() override { return false; }

  const std::string& Network() const { return FNetwork; }
  TArcSeam* Arc() const { return FCircle; }
  TListPopup* NetworkPicker() const { return FNetworkPicker; }
  TListPopup* ActionsPicker() const { return FActionsPicker; }
  TUpdateVersionFrame* UpdateVersion() const { return FUpdateVersion; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void ConfirmMode();
  void OnNetworkPickerChange(int Row);
  void OnActionsPickerChange(int Row);
  void ShowActions();
  void StartWork();

  std::string FNetwork;
  bool FShown = false;
  bool FNodeMode = true;
  QWidget* FTopLayout;
  TNetworkCaption* FNetworkCaption;
  QWidget* FModePanel;
  QCheckBox* FSwitch;
  TCaptionButton* FConfirm;
  QWidget* FProgress;
  TArcSeam* FCircle;
  QLabel* FLabel1;
  QLabel* FLabel2;
  TCaptionButton* FImport;
  QWidget* FStartBackground;
  TCaptionButton* FStartWork;
  TListPopup* FNetworkPicker;
  TListPopup* FActionsPicker;
  TUpdateVersionFrame* FUpdateVersion;
};

}  // namespace norvex::ui::onboarding

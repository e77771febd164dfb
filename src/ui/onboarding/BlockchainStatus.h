// The screen shown at start once a network is chosen: the node mode, then the chain's download,
// unpacking and reception as a ring with two lines, until the chain is ready.
#pragma once

#include <QVariantAnimation>
#include <memory>
#include <string>

#include "ui/base/BaseForm.h"
#include "ui/shell/IShowFormHandler.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;

namespace norvex::ui {
class IMonotonicClock;
class TArcFrame;
class TListFrame;
class TPickerFrame;
class TStyledSwitchFrame;
}  // namespace norvex::ui

namespace norvex::ui::onboarding {

class TCaptionButton;
class TNetworkCaption;
class TNetworkLists;
class TUpdateVersionFrame;

class TBlockchainStatus : public TBaseForm,
                          public IWaitingScreen,
                          public INetworkScreen,
                          public IShowFormHandler {
 public:
  explicit TBlockchainStatus(IMonotonicClock& Clock);
  // Defined out of line because FLists deletes a TNetworkLists, which is incomplete here; an
  // inline or defaulted destructor in this header would fail to compile wherever just the forward
  // declaration is seen.
  ~TBlockchainStatus() override;

  void SetNetwork(const std::string& NetworkName) override;
  void ShowNetworkSelect();
  void ShowWait(const std::string& Text, QWidget* Over) override;
  void HideWait() override;
  void ShowStatus(const std::string& Status) override;
  void ShowText(const std::string& Text) override;
  // Both counts are 64-bit, so a total such as 3000000000, which overflows a 32-bit int, passes
  // intact.
  void DoProcess(int64_t Received, int64_t Total) override;
  void ShowButton(const std::string& Caption) override;
  void SetAvailableUpdate(const std::string& Version);

  void SetHeaderArea(float Top, float Height) override;
  void SetHeaderColors(uint32_t FillColor, uint32_t TextColor) override;
  bool UseCoreHeader() override { return false; }

  // Returns a reference to the field: a caller that holds on to it sees later changes, and must
  // copy the name to keep it past the screen's life.
  const std::string& Network() const { return FNetwork; }
  TArcFrame* Arc() const { return FCircle; }
  // The three picker accessors can't be inline like Arc(): no field here holds a picker directly,
  // and the members of TNetworkLists are unknown in this header.
  TPickerFrame* Picker() const;
  TListFrame* NetworkPicker() const;
  TListFrame* ActionsPicker() const;
  TStyledSwitchFrame* SwitchFrame() const { return FSwitch; }
  QWidget* ProgressArea() const { return FProgress; }
  // The progress area's height glide (stepped by tests through the animation driver).
  QVariantAnimation& HeightAnimation() { return FHeightAnimation; }
  // The height the progress area glides to.
  int ProgressHeight() const;
  TUpdateVersionFrame* UpdateVersion() const { return FUpdateVersion; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ConfirmMode();
  void OnNetworkPickerChange();
  void OnActionsPickerChange();
  void ShowActions();
  void MarkChosenMode();
  void StartWork();
  void UpdateLayout(bool Animated);

  std::string FNetwork;
  bool FShown = false;
  bool FNodeMode = true;
  // The raw pointers from here on have no initialisers, unlike the two flags above, so they hold
  // garbage until the constructor assigns them.
  QWidget* FTopLayout;
  TNetworkCaption* FNetworkCaption;
  QWidget* FModePanel;
  TStyledSwitchFrame* FSwitch;
  QLabel* FLightLabel;
  QLabel* FNormalLabel;
  TCaptionButton* FConfirm;
  QWidget* FProgress;
  TArcFrame* FCircle;
  QLabel* FLabel1;
  QLabel* FLabel2;
  TCaptionButton* FImport;
  QWidget* FStartBackground;
  TCaptionButton* FStartWork;
  std::unique_ptr<TNetworkLists> FLists;
  TUpdateVersionFrame* FUpdateVersion;
  // Declared last, so destroyed first: the animation is gone before FLists, and before the QWidget
  // base deletes the child widgets.
  QVariantAnimation FHeightAnimation;
};

}  // namespace norvex::ui::onboarding

// The exchange's overlays: one instance each for the whole run, laid over the current screen with
// a dimmed background and a centred panel; a tap outside the buttons or the Back key closes them.
#pragma once

#include <QPointer>
#include <string>

#include "app/DexTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/frames/OverlayFrame.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QVBoxLayout;

namespace norvex::ui {

class TArcFrame;
class TCaptionButton;

// The family's base, also for the trading screens' pickers: Show attaches and raises, Hide
// leaves the form (after a fade for the fading members) and then runs AfterClose.
class TDEXOverlayFrame : public TOverlayFrame {
 public:
  TDEXOverlayFrame(const char* Name, bool Fade);
  virtual void Hide();
  QWidget* Panel() const { return FPanel; }
  QWidget* ShownOn() const { return FShownOn; }

 protected:
  void ShowOn(QWidget* Form);
  virtual void AfterClose() {}
  void BackKey() override { Hide(); }
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  TCaptionButton* AddButton(const char* Name, const char* Caption, int Text, bool Primary);
  QLabel* AddLabel(const char* Name, int Text);
  void AddCloseCross();

  QVBoxLayout* FColumn;

 private:
  void Finish();
  QWidget* FBackground;
  QWidget* FPanel;
  // The form goes away on its own; a closed overlay outlives it.
  QPointer<QWidget> FShownOn;
  bool FFade;
  bool FPressed = false;
};

class TOrderInfoFrame : public TDEXOverlayFrame, public IDEXOrderInfoOverlay {
 public:
  TOrderInfoFrame();
  void Show(QWidget* Form, const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) override;

 private:
  TDexPair FDexPair;
  TDexInfoOrder FDexInfoOrder;
  QLabel *FType, *FBase, *FCounter, *FPrice, *FAmount, *FFee, *FTotal, *FDate;
};

class TConfirmFrame : public TDEXOverlayFrame, public IDEXConfirmOrderOverlay {
 public:
  explicit TConfirmFrame(TDexWallClock Now = DexLocalNow);
  void ConfirmOrder(QWidget* Form, const TDexOrder& AOrder, const std::string& ASymbol,
                    const std::string& ACounter, long double AAmount,
                    long double AComission) override;
  void ConfirmRectangleClick();

  // Presses closer together than this place one order.
  static constexpr long long kMinPressSeconds = 3;

 private:
  TDexWallClock FNow;
  TDexOrder FDexOrder;
  std::string FSymbol, FCounter;
  long double FAmount = 0, FComission = 0;
  TDateTime TimePressed = 0;
  QLabel* FConfirmText;
};

class TSuccessFrame : public TDEXOverlayFrame, public IFormOverlay {
 public:
  TSuccessFrame();
  void Show(QWidget* Form) override;

 protected:
  void AfterClose() override;

 private:
  bool BackType = true;
};

class TConnectionWaitingFrame : public TDEXOverlayFrame, public IConnectionWaitingOverlay {
 public:
  TConnectionWaitingFrame();
  void ConnectWaiting(QWidget* Form) override;
  void Ready() override;
  void Hide() override;
  TArcFrame* Spinner() const { return FArc; }

 protected:
  void AfterClose() override;

 private:
  bool FNotReady = false;
  TArcFrame* FArc;
};

class TOrdersTypesFrame : public TDEXOverlayFrame, public IDEXOrdersTypesOverlay {
 public:
  TOrdersTypesFrame();
  void Show(QWidget* Form) override;
  void SetOrderType(bool OrderType) override;

 protected:
  void AfterClose() override;

 private:
  bool FOrderType = true;
  TCaptionButton *FBuy, *FSell;
};

class TMessageFrame : public TDEXOverlayFrame, public IMessageOverlay {
 public:
  TMessageFrame();
  void StartMessage(QWidget* Form, const std::string& AMessage) override;

 private:
  QLabel* FMessage;
};

}  // namespace norvex::ui

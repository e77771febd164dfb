// The swap screens' bar, their alert and invoice overlays and the help pop-up that explains a
// value of the amount frame and fades away by itself.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "app/PaymentTypes.h"
#include "ui/frames/Glide.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/OverlayFrame.h"
#include "ui/shell/RelayPorts.h"

class QGraphicsOpacityEffect;
class QLabel;

namespace norvex::ui {
class TCaptionButton;
}

namespace norvex::ui::swap {

// The logo bar with back (hidden on both swap screens) and close, which leaves the swap screens.
class TJOVSwapNavigationBarFrame : public TNavigationBarFrame {
 public:
  explicit TJOVSwapNavigationBarFrame(QWidget* Parent = nullptr);
};

// The swap screens' messages over the form in front.
class TJOVSwapMessageFrame : public TOverlayFrame, public IMessageOverlay {
 public:
  explicit TJOVSwapMessageFrame(QWidget* Owner = nullptr);
  void StartMessage(QWidget* Form, const std::string& AMessage) override;
  void Hide();
  QLabel* Message() const { return FMessage; }
  TCaptionButton* Back() const { return FBack; }

 protected:
  void BackKey() override { Hide(); }
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QLabel* FMessage;
  TCaptionButton* FBack;
};

// One unpaid invoice: pay it, refuse it, or leave the swap screens.
class TJOVSwapPayFrame : public TOverlayFrame {
 public:
  explicit TJOVSwapPayFrame(QWidget* Owner = nullptr);
  void DoInvoice(QWidget* Form, const TPayment& APayment);
  void Hide();
  bool Shown() const { return FShown; }
  const TPayment& Payment() const { return FPayment; }
  QLabel* Message() const { return FMessage; }
  TCaptionButton* Pay() const { return FPay; }
  TCaptionButton* Decline() const { return FDecline; }
  TCaptionButton* Back() const { return FBackButton; }

 private:
  TPayment FPayment;
  bool FShown = false;
  QLabel* FMessage;
  TCaptionButton *FPay, *FDecline, *FBackButton;
};

// A small frameless window near the bottom of the form in front: fades in, waits, fades out.
class TJOVSwapHelpWindowsForm : public QWidget, public ISwapHelpWindow {
 public:
  // Owner gives the form to show over (the active one, else the main form), or null.
  explicit TJOVSwapHelpWindowsForm(std::function<QWidget*()> Owner);
  void ShowSwapHelp(const std::string& Text) override { ShowHelp(Text); }
  void ShowHelp(const std::string& Text);
  QLabel* HelpText() const { return FText; }
  double Opacity() const;
  bool FadingOut() const { return FFadingOut; }

  static constexpr int kWidth = 162;
  static constexpr int kHeight = 52;
  static constexpr int kAboveBottom = 72;  // from the owner's bottom edge to the window's top
  static constexpr double kFadeMs = 500;
  static constexpr double kShowMs = 4000;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FadeOut();

  std::function<QWidget*()> FOwner;
  QWidget* FRectangle;
  QLabel* FText;
  QGraphicsOpacityEffect* FEffect;
  TGlide FFade;
  TGlide FTimer;
  bool FFadingOut = false;
  bool FFadedOut = false;
};

}  // namespace norvex::ui::swap

// A white card over a dimmed screen: a spinner, an action text, an optional status line and an
// optional button that starts the chain snapshot download. The Back key cannot leave it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/frames/OverlayFrame.h"

class QLabel;

namespace norvex::ui {

class TArcSeam;

class TWaitingFrame : public TOverlayFrame {
 public:
  explicit TWaitingFrame(QWidget* Owner = nullptr);

  void ShowWait(const std::string& Action, QWidget* Form);
  void ShowText(const std::string& Text);
  void ShowStatus(const std::string& Text);
  void ShowButton(const std::string& Text);
  // Current of Total; never less than a quarter ring; a Total of 0 or less only spins.
  void DoProcess(int64_t Current, int64_t Total);
  void HideWait();

  QWidget* Rectangle2() const { return FDim; }
  QWidget* Layout1() const { return FCard; }
  QWidget* Circle() const;
  QWidget* Layout2() const { return FHead; }
  QLabel* Label1() const { return FAction; }
  QLabel* Label2() const { return FStatus; }
  QWidget* Rectangle1() const { return FButton; }
  QWidget* Rectangle3() const { return FButtonLine; }
  QLabel* Label4() const { return FCaption; }
  double TargetAngle() const;
  double SpaceHeight() const { return FSpaceHeight; }
  // The heights the head and the card glide to.
  int HeadTargetHeight() const;
  int CardTargetHeight() const;

  static constexpr int kCardWidth = 304;
  static constexpr int kCardHeight = 246;
  static constexpr int kCardMargin = 20;
  static constexpr int kCircleSize = 36;
  static constexpr int kHeadHeight = 89;
  static constexpr int kActionHeight = 65;
  static constexpr int kStatusHeight = 26;
  static constexpr int kButtonHeight = 53;
  static constexpr double kMinAngle = 90;  // never less than a quarter ring
  static constexpr double kHeightGlideMs = 200;

 protected:
  void BackKey() override {}
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  int ButtonHeight() const;
  void UpdateHeights(bool Animated);
  void PlaceCard();
  int ActionHeight() const;
  void Rectangle1Click();

  QWidget* FDim;
  QWidget* FCard;
  TArcSeam* FCircle;
  QWidget* FHead;
  QLabel* FAction;
  QLabel* FStatus;
  QWidget* FButton;
  QWidget* FButtonLine;
  QLabel* FCaption;
  TGlide FHeadGlide;
  TGlide FCardGlide;
  double FSpaceHeight = 0;
  int FHeadHeight = kHeadHeight;
  int FCardHeight = kCardHeight;
};

}  // namespace norvex::ui

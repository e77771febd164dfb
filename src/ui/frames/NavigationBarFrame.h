// The top bar: back, the logo, and an action that leaves the feature (IUI Cancel).
#pragma once

#include <QWidget>

namespace norvex::ui {

class TBackButton;
class TToolButton;

class TNavigationBarFrame : public QWidget {
 public:
  explicit TNavigationBarFrame(QWidget* Parent = nullptr);

  QWidget* Panel1() const { return FLogo; }
  TBackButton* BackButton() const { return FBack; }
  TToolButton* ActionButton() const { return FAction; }

  static constexpr int kWidth = 346;
  static constexpr int kHeight = 60;
  static constexpr int kPadding = 10;
  static constexpr int kActionWidth = 40;  // 32 stated, widened to the hit-area minimum
  static constexpr int kActionHeight = 50;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ActionButtonClick();

  QWidget* FLogo;
  TBackButton* FBack;
  TToolButton* FAction;
};

}  // namespace norvex::ui

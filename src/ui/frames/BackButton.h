// The back button of the screens: a chevron and "Back"; a click goes back through IUI.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace norvex::ui {

class TPressSqueeze;

class TBackButton : public QWidget {
 public:
  explicit TBackButton(QWidget* Parent = nullptr);
  ~TBackButton() override;

  QWidget* BackPath() const { return FPath; }
  QLabel* BackText() const { return FText; }
  TPressSqueeze& Press() { return *FPress; }
  // Runs instead of going back when set (a screen with steps goes back a step first).
  std::function<void()> OnClick;

  static constexpr int kWidth = 140;
  static constexpr int kHeight = 60;
  static constexpr double kShift = 1.5;  // content shift at the end of the press

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // A bar that sets its own height lays the chevron and the caption out anew, centred in it.
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void FrameClick();

  QWidget* FPath;
  QLabel* FText;
  std::unique_ptr<TPressSqueeze> FPress;
};

}  // namespace norvex::ui

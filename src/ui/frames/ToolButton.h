// An icon button: squeezes while pressed and runs its OnClick on a click.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace norvex::ui {

class TPressSqueeze;
class TIconPanel;

class TToolButton : public QWidget {
 public:
  explicit TToolButton(QWidget* Parent = nullptr);
  ~TToolButton() override;

  std::function<void()> OnClick;

  // The icon's resource name ("path_close", "closeimage").
  void SetImageName(const std::string& Name);
  QWidget* Image() const;
  TPressSqueeze& Press() { return *FPress; }
  void Click();

  static constexpr int kWidth = 69;
  static constexpr int kHeight = 60;
  static constexpr double kShiftOfWidth = 0.06;  // content shift at the end of the press

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TIconPanel* FImage;
  std::unique_ptr<TPressSqueeze> FPress;
};

}  // namespace norvex::ui

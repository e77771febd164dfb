// A dimmed layer with a progress ring in its middle while a long file task runs; nothing behind
// it can be touched. The Back key cancels only when the owner offers cancelling.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/frames/OverlayFrame.h"

namespace norvex::ui {

class TArcSeam;

class TExecuteFrame : public TOverlayFrame {
 public:
  explicit TExecuteFrame(QWidget* Owner = nullptr);

  void Reset();
  void Show(QWidget* Parent);
  // Position of Size done; a Size of 0 or less shows the busy ring instead of a figure.
  void DoProcess(int64_t Size, int64_t Position);
  void Hide();

  void SetCanCancel(bool Value);
  bool CanCancel() const;
  void SetOnCancel(std::function<void()> Cancel);

  QWidget* Rectangle3() const { return FDim; }
  QWidget* Circle() const;
  // The ring's sweep it is gliding to, and whether it runs the busy loop.
  double TargetAngle() const;
  bool IsBusyLoop() const;

  static constexpr int kCircleSize = 50;
  static constexpr double kMinAngle = 1;  // a dot at the top

 protected:
  void BackKey() override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QWidget* FDim;
  TArcSeam* FCircle;
};

}  // namespace norvex::ui

// What the overlays share: while shown they cover the client area of the form they are put on,
// stay on top, hold the keyboard focus (Tab cycles inside them) and take the Back key; hidden,
// they leave that form and go back, hidden, to the widget that created them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/frames/Glide.h"

class QGraphicsOpacityEffect;

namespace norvex::ui {

class TOverlayFrame : public QWidget {
 public:
  // Owner keeps the frame while it is not on a form (it may be null: then the creator does).
  explicit TOverlayFrame(QWidget* Owner = nullptr);

  // The form the frame is on, or null.
  QWidget* Form() const { return FForm; }
  bool IsOnForm() const { return FForm != nullptr; }
  // The fade's opacity now (1 when no fade runs).
  double FadeOpacity() const;

  static constexpr double kFadeMs = 100;

 protected:
  // Puts the frame over Form's client area, raised and focused.
  void AttachTo(QWidget* Form);
  // Clears the focus of every control of the form, then leaves it.
  void Detach();
  void FadeIn();
  // Fades out and then runs Done.
  void FadeOut(std::function<void()> Done);
  bool IsFadingOut() const { return FFadingOut; }

  // The Back key (Escape); the default consumes it and does nothing.
  virtual void BackKey() {}
  // A change of the form's size; set by the frames (a popup closes, a picker stays).
  std::function<void()> FOnFormResize;

  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  // A child that always covers the whole frame (a dim or tint layer).
  static void MarkCovering(QWidget* Child);

 private:
  void SetOpacity(double Value);

  QPointer<QWidget> FOwner;
  QPointer<QWidget> FForm;
  QGraphicsOpacityEffect* FEffect = nullptr;
  TGlide FFade;
  bool FFadingOut = false;
};

}  // namespace norvex::ui

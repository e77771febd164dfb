// Press feedback of list rows and cards: a ripple that grows from the pointer under the
// pressed control's children and fades back when the pointer is let go. One per screen area:
// Start on mouse-down, Leave on mouse-up or when the list moves.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace norvex::ui {

class TTouchAnimation;

// The layer the ripple is painted on: the target's lowest child, covering it, taking no input.
class TTouchPaintControl : public QWidget {
 public:
  explicit TTouchPaintControl(TTouchAnimation& Owner);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TTouchAnimation& FOwner;
};

// Colour of F towards S at T: an empty end takes the other's colour with its alpha scaled by T.
QColor InterpolateColor(const QColor& F, const QColor& S, double T);

class TTouchAnimation : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor startColor READ StartColor WRITE SetStartColor)
  Q_PROPERTY(QColor selectedColor READ SelectedColor WRITE SetSelectedColor)

 public:
  // Defaults, in milliseconds.
  static constexpr int kPressingMs = 900;
  static constexpr int kUnpressingMs = 100;
  static constexpr int kPressingDelayMs = 100;
  // The rounding of a target that states none (a widget's "cornerRadius" property states it).
  static constexpr double kDefaultRadius = 2;

  enum class TPhase { Idle, Delay, Press, Pressed, Release };

  explicit TTouchAnimation(QObject* Owner = nullptr);
  ~TTouchAnimation() override;

  // Starts the press on Target at P (target coordinates); a former target loses the layer.
  void Start(QWidget* Target, QPointF P);
  // The pointer was let go or the list moved; Immediately false lets the press run to its end.
  void Leave(bool Immediately);
  // Removes the feedback at once.
  void Cancel();

  QColor StartColor() const { return FStartColor; }
  void SetStartColor(const QColor& Color) { FStartColor = Color; }
  QColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(const QColor& Color) { FSelectedColor = Color; }
  int PressingDuration() const { return FPressingMs; }
  void SetPressingDuration(int Ms) { FPressingMs = Ms; }
  int UnpressingDuration() const { return FUnpressingMs; }
  void SetUnpressingDuration(int Ms) { FUnpressingMs = Ms; }
  int PressingDelay() const { return FDelayMs; }
  void SetPressingDelay(int Ms) { FDelayMs = Ms; }

  QWidget* Target() const { return FTarget; }
  TPhase Phase() const { return FPhase; }
  // The layer while it is on the target, else nullptr.
  QWidget* PaintLayer() const;
  // The colour the press reached (the release fades from it).
  QColor ProcessColor() const { return FProcessColor; }
  // The running animation (tests step it through the animation driver).
  QVariantAnimation& Animation() { return FAnimation; }

 private:
  friend class TTouchPaintControl;
  void Paint(QPainter& Painter, const QRectF& Bounds);
  void OnTick();
  void OnFinished();
  void StartRelease();
  void InsertLayer();
  void RemoveLayer();
  double PressElapsedMs() const;

  QVariantAnimation FAnimation;
  QPointer<QWidget> FTarget;
  QPointer<TTouchPaintControl> FPaint;
  QMetaObject::Connection FTargetGone;
  TPhase FPhase = TPhase::Idle;
  bool FLeaveCalled = false;
  QColor FStartColor;
  QColor FSelectedColor;
  QColor FFromColor;
  QColor FToColor;
  QColor FProcessColor;
  QPointF FPointScale;
  double FRadius = kDefaultRadius;
  int FPressingMs = kPressingMs;
  int FUnpressingMs = kUnpressingMs;
  int FDelayMs = kPressingDelayMs;
};

}  // namespace norvex::ui

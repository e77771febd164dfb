// Animated fills of painted shapes (the coin game's buttons): the shape paints Bitmap() as its
// fill; a press grows a ripple (or shifts the colour) towards SelectedColor and a release fades
// back to the shape's own colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace norvex::ui {

enum class TBrushAnimationKind { Ripple, Color };

class TBrushAnimation : public QObject {
  Q_OBJECT

 public:
  // Shape owns the animation; BrushColor is its fill without feedback.
  TBrushAnimation(QWidget* Shape, const QColor& BrushColor);

  bool Inverse() const { return FInverse; }
  void SetInverse(bool Value) { FInverse = Value; }
  // The press (Inverse false) or the release (Inverse true) at Point, in shape coordinates.
  void StartAnimation(QPointF Point);

  QColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(const QColor& Color) { FSelectedColor = Color; }
  QColor BrushColor() const { return FBrushColor; }
  int Duration() const { return FDurationMs; }
  int InverseDuration() const { return FInverseDurationMs; }
  void SetNotInverseDelay(int Ms) { FNotInverseDelayMs = Ms; }

  // The fill the shape paints; null before the first start.
  const QImage& Bitmap() const { return FBitmap; }
  QVariantAnimation& Animation() { return FAnimation; }

 signals:
  void Changed();

 protected:
  TBrushAnimation(QWidget* Shape, const QColor& BrushColor, int DurationMs, int InverseDurationMs);
  virtual void UpdateColors();
  // T: the normalized time; ElapsedMs: time since the phase's delay ended.
  virtual void Process(double T, double ElapsedMs) = 0;
  void FillWith(const QColor& Color);

  QPointer<QWidget> FShape;
  QImage FBitmap;
  QVariantAnimation FAnimation;
  QColor FBrushColor;
  QColor FFromColor;
  QColor FToColor;
  QColor FSelectedColor;
  QColor FProcessColor;
  QPointF FPoint;
  bool FInverse = false;
  int FDurationMs;
  int FInverseDurationMs;
  int FNotInverseDelayMs = 0;

 private:
  void OnTick();
};

class TRippleAnimation : public TBrushAnimation {
 public:
  TRippleAnimation(QWidget* Shape, const QColor& BrushColor);

 protected:
  void Process(double T, double ElapsedMs) override;
};

class TColorAnimation : public TBrushAnimation {
 public:
  TColorAnimation(QWidget* Shape, const QColor& BrushColor);

 protected:
  void Process(double T, double ElapsedMs) override;
};

// Draws the ripple of progress T around C into B and returns the colour under it.
QColor DrawRipple(QPainter& Painter, const QRectF& B, QPointF C, const QColor& F, const QColor& S,
                  double T);

// The animation of Shape's fill, owned by Shape, with Color as its selected colour.
TBrushAnimation* CreateBrushAnimation(QWidget* Shape, const QColor& BrushColor,
                                      TBrushAnimationKind Kind, const QColor& Color);
// Buttons and rows get their feedback elsewhere: this leaves Control exactly as it was.
inline void AddTouchAnimation(QWidget* /*Control*/, TBrushAnimationKind /*Kind*/,
                              const QColor& /*Color*/, bool /*Flag*/ = false) {}

}  // namespace norvex::ui

// A horizontal carousel of cards with inertia and snapping: it always comes to rest with one
// card centred, a tap on a partly hidden card centres and clicks it, and a strip of dots under
// the row shows the current card. Left and Right move one card.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/frames/InertialMotion.h"

namespace norvex::ui {

class TSliderDots;

class TSliderFrame : public QWidget {
 public:
  explicit TSliderFrame(QWidget* Parent = nullptr);

  // Makes Control a card at the end of the row, then realigns.
  void AddControl(QWidget* Control);
  // Control leaves the row hidden and without a parent; the caller keeps it.
  void RemoveControl(QWidget* Control);
  // Every card leaves the row (as RemoveControl).
  void Clear();
  // Columns > 0: the cards wrap into rows of that many equal cells, all in view, and the frame
  // takes their height; 0 (the default) is the sliding row.
  void SetColumns(int Columns);
  int Columns() const { return FColumns; }
  void DoRealign();
  void SetTumbColors(uint32_t Inactive, uint32_t Active);
  void SetTumbDistanceScale(double DistanceScale);
  // While locked a tap clicks nothing (the page is scrolling vertically).
  void Lock(bool Value) { FLocked = Value; }
  // The pointer has left (the page moved).
  void Leave();

  // Raised when a drag was the slider's own; the owner then ignores it.
  std::function<void()> OnGestureHandled;
  // A tapped card that is no button reports here; a button card is clicked.
  std::function<void(QWidget* Card)> OnCardClick;

  QWidget* Content() const { return FContent; }
  QWidget* Layout1() const;
  QWidget* CurrentControl() const { return FCurrent; }
  // The card whose area is nearest to the frame's centre.
  QWidget* CenterCard() const;
  QPointF ContentSize() const { return FContentSize; }
  TInertialMotion& Motion() { return FMotion; }
  std::vector<QWidget*> Cards() const;
  uint32_t TumbInactiveColor() const;
  uint32_t TumbActiveColor() const;
  double TumbDistanceScale() const { return FTumbDistanceScale; }
  // The dot centres and colours of the last paint.
  struct TDot {
    QPointF Center;
    double Diameter;
    bool Active;
  };
  std::vector<TDot> Dots() const;

  // Scrolls so that Card is centred where the row allows.
  void ScrollToControl(QWidget* Card, bool Immediately);

  static constexpr int kDotsHeight = 8;
  static constexpr double kFlickVelocity = 100;  // slower releases snap to the nearest card
  static constexpr double kDefaultDistanceScale = 1.5;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  friend class TSliderDots;
  QWidget* CardAt(QPointF FramePoint) const;
  void Press(QPointF FramePoint);
  void Move(QPointF FramePoint);
  void Release(QPointF FramePoint);
  void PointerLeft();
  void Click(QPointF FramePoint);
  void Moved();
  void WatchCard(QWidget* Widget);
  void UnwatchCard(QWidget* Widget);
  void EndPress();
  void RealignGrid();

  QWidget* FContent;
  TSliderDots* FDots;
  TInertialMotion FMotion;
  QPointer<QWidget> FCurrent;
  QPointF FContentSize;
  QPointF FPressPoint;
  double FTumbDistanceScale = kDefaultDistanceScale;
  int FColumns = 0;
  bool FLocked = false;
  bool FLeave = false;
  bool FPressed = false;
};

}  // namespace norvex::ui

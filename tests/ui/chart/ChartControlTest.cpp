// The widget: pointer, wheel and keys reach the chart, a resize lays it out again, and a chart
// placed inside a parent draws at its own corner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/chart/ChartControl.h"
#include "ui/chart/ChartSeriesKinds.h"

namespace norvex::ui::chart {
namespace {

using V = TxxChartRangeAssignedValue;

// Sends made-up Qt events to a live chart widget and reads the outcome from the engine behind it.
// The fixture gives the horizontal axis a range of 0 to 10 without margin and lets it scale, while
// the vertical axis keeps its defaults. Events go through sendEvent, which delivers them before it
// returns, so the state can be checked on the next line. The last test uses a parent of its own
// and judges the drawn pixels.
class ChartControl : public ::testing::Test {
 protected:
  ChartControl() {
    Control.resize(400, 300);
    Control.show();
    const auto bracket = Control.UpdateBracket();
    Control.AxisX().AllowScale = true;
    Control.AxisX().Range().SetSideMargin(0);
    Control.AxisX().Range().SetWholeMin(0);
    Control.AxisX().Range().SetWholeMax(10);
  }
  // Buttons is the set still held after the event, as Qt defines it, so a release passes NoButton.
  void Mouse(QEvent::Type Type, QPointF At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, At, Control.mapToGlobal(At), Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&Control, &event);
  }
  bool Key(int KeyCode) {
    QKeyEvent event(QEvent::KeyPress, KeyCode, Qt::NoModifier);
    QApplication::sendEvent(&Control, &event);
    // A new event starts out accepted, so false means that the control ignored the key and left it
    // to others.
    return event.isAccepted();
  }
  const TxxChartRange& RangeX() { return Control.AxisX().Range(); }
  TxxChartControl Control;
};

TEST_F(ChartControl, ResizeLaysOutAgain) {
  Control.resize(300, 200);
  QResizeEvent event(QSize(300, 200), QSize(400, 300));
  // Sent by hand as well, so the check does not depend on when Qt delivers the event of resize()
  // itself.
  QApplication::sendEvent(&Control, &event);
  EXPECT_EQ(Control.Chart().Size(), QSizeF(300, 200));
  EXPECT_EQ(Control.Chart().DiagramArea().right(), 300);
}

TEST_F(ChartControl, DragIsOneLayoutPerMove) {
  // Two notches bring the window to 1 to 9, which gives the drag room to move.
  Control.Chart().Wheel(120);
  Control.Chart().Wheel(120);
  Mouse(QEvent::MouseButtonPress, QPointF(200, 100), Qt::LeftButton);
  const int before = Control.Chart().LayoutCount();
  Mouse(QEvent::MouseMove, QPointF(150, 100), Qt::LeftButton);
  // A drag shifts both ends of the window, but the two changes must share one layout.
  EXPECT_EQ(Control.Chart().LayoutCount(), before + 1);
  EXPECT_GT(RangeX().VisualMin(), 1);
  Mouse(QEvent::MouseButtonRelease, QPointF(150, 100), Qt::NoButton);
  EXPECT_FALSE(Control.Chart().IsDragging());
}

TEST_F(ChartControl, WheelZoomsOnlyAxesThatAllowIt) {
  QWheelEvent in(QPointF(100, 100), Control.mapToGlobal(QPointF(100, 100)), QPoint(),
                 QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Control, &in);
  EXPECT_TRUE(in.isAccepted());
  EXPECT_DOUBLE_EQ(RangeX().VisualMin(), 0.5);
  EXPECT_DOUBLE_EQ(RangeX().VisualMax(), 9.5);
  // The vertical axis was never allowed to scale, so the same notch must not assign it a window.
  EXPECT_FALSE(Control.AxisY().Range().IsAssigned(V::VisualMin));
}

TEST_F(ChartControl, KeysScrollAndZoom) {
  EXPECT_FALSE(Key(Qt::Key_Right));  // nothing to scroll before zooming in
  EXPECT_TRUE(Key(Qt::Key_Plus));
  EXPECT_DOUBLE_EQ(RangeX().VisualMin(), 0.5);
  EXPECT_TRUE(Key(Qt::Key_Right));
  EXPECT_GT(RangeX().VisualMin(), 0.5);
  // The right key left the minimum above 0.5. If both keys move equally far, three accepted
  // presses and a refused fourth put that step between 0.25 and 0.5.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Key(Qt::Key_Left));
  EXPECT_FALSE(Key(Qt::Key_Left));  // at the edge
  EXPECT_DOUBLE_EQ(RangeX().VisualMin(), 0);
  EXPECT_TRUE(Key(Qt::Key_Minus));
  // The window is now 0 to 9, so its maximum needs two steps of 0.5 to return to 10, although plus
  // was pressed once.
  EXPECT_TRUE(Key(Qt::Key_Minus));
  EXPECT_FALSE(RangeX().IsAssigned(V::VisualMin));
  EXPECT_FALSE(RangeX().IsAssigned(V::VisualMax));
}

TEST_F(ChartControl, ChartInsideAParentDrawsAtItsOwnCorner) {
  QWidget parent;
  parent.resize(300, 250);
  auto* control = new TxxChartControl(&parent);
  control->setGeometry(40, 30, 200, 150);
  control->Chart().SetPadding(QMarginsF(5, 5, 5, 5));
  auto* candles = control->AddSeries<TxxChartCandleSeries>();
  candles->BullishColor = 0xFF00C000;
  candles->AddPoint({1, 2, 8, 3, 7});
  // Same prices as the first candle, so both bodies share one height and a single y serves all
  // four samples.
  candles->AddPoint({3, 2, 8, 3, 7});
  QImage image(300, 250, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  parent.render(&image);
  // The size must be right first, since the pixel positions below are computed from this layout.
  ASSERT_EQ(control->Chart().Size(), QSizeF(200, 150));
  const QRectF area = control->Chart().DiagramArea();
  EXPECT_GE(area.left(), 5);
  EXPECT_GE(area.top(), 5);
  // The first body's right edge and the second's left edge, moved by the control's place.
  const QRectF first = candles->CanvasPoints()[0].Body;
  const QRectF second = candles->CanvasPoints()[1].Body;
  const QPointF offset(40, 30);
  const double y = first.center().y();
  // Samples just inside and just outside the facing edges catch a chart drawn without the offset,
  // or with it applied twice.
  EXPECT_EQ(image.pixel((QPointF(first.right() - 1, y) + offset).toPoint()), 0xFF00C000u);
  EXPECT_NE(image.pixel((QPointF(first.right() + 2, y) + offset).toPoint()), 0xFF00C000u);
  EXPECT_EQ(image.pixel((QPointF(second.left() + 1, y) + offset).toPoint()), 0xFF00C000u);
  EXPECT_NE(image.pixel((QPointF(second.left() - 2, y) + offset).toPoint()), 0xFF00C000u);
}

}  // namespace
}  // namespace norvex::ui::chart

/*
 * Turns Qt events into calls on the chart engine and paints the result. A change in the engine
 * comes back through OnRepaint as update(), and the paint event Qt then sends draws the engine.
 * Wheel turns with no scalable axis and keys that move nothing are left for the parent widget.
 */
#include "ui/chart/ChartControl.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace norvex::ui::chart {
namespace {

// Pixels one arrow key press moves the visible window.
constexpr double kKeyScrollPixels = 20;

// Visible ranges of the two primary axes, compared exactly; those are the axes ScrollBy and Wheel
// move.
struct TVisualWindow {
  double XMin, XMax, YMin, YMax;
  bool operator==(const TVisualWindow&) const = default;
};

TVisualWindow WindowOf(TxxChartEngine& Chart) {
  return {Chart.AxisX().Range().VisualMin(), Chart.AxisX().Range().VisualMax(),
          Chart.AxisY().Range().VisualMin(), Chart.AxisY().Range().VisualMax()};
}

}  // namespace

TxxChartControl::TxxChartControl(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  grabGesture(Qt::PanGesture);
  FChart.OnRepaint = [this] { update(); };
  FChart.SetDevicePixelRatio(devicePixelRatioF());
}

bool TxxChartControl::event(QEvent* Event) {
  // A hot-tracking chart keeps the pan for itself, so the page under it does not scroll.
  if (Event->type() == QEvent::Gesture || Event->type() == QEvent::GestureOverride) {
    auto* gestures = static_cast<QGestureEvent*>(Event);
    if (QGesture* pan = gestures->gesture(Qt::PanGesture); pan && FChart.HotTracking()) {
      gestures->accept(pan);
      return true;
    }
  }
  return QWidget::event(Event);
}

void TxxChartControl::paintEvent(QPaintEvent*) {
  // A window moved to another screen may have a new ratio. A changed one lays out here and asks
  // for another paint; that paint finds the ratio equal, so the requests end.
  FChart.SetDevicePixelRatio(devicePixelRatioF());
  QPainter painter(this);
  FChart.Paint(painter);
}

void TxxChartControl::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FChart.SetDevicePixelRatio(devicePixelRatioF());
  // SetSize lays out without calling OnRepaint; Qt itself sends the paint event after a resize.
  FChart.SetSize(size());
}

void TxxChartControl::mousePressEvent(QMouseEvent* Event) {
  QWidget::mousePressEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  // The widget keeps the pointer from press to release; a hot chart follows it even outside.
  FChart.PointerDown(Event->position());
  // QWidget's own handler ignores the event, so accepting must come after it.
  Event->accept();
}

void TxxChartControl::mouseMoveEvent(QMouseEvent* Event) {
  QWidget::mouseMoveEvent(Event);
  if (!FChart.IsDragging()) return;
  FChart.PointerMove(Event->position());
  Event->accept();
}

void TxxChartControl::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  FChart.PointerUp();
  Event->accept();
}

void TxxChartControl::wheelEvent(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  if (delta == 0 || !(FChart.AxisX().AllowScale || FChart.AxisY().AllowScale)) {
    QWidget::wheelEvent(Event);
    return;
  }
  FChart.Wheel(delta);
  Event->accept();
}

void TxxChartControl::keyPressEvent(QKeyEvent* Event) {
  const TVisualWindow before = WindowOf(FChart);
  switch (Event->key()) {
    case Qt::Key_Left:
      FChart.ScrollBy(-kKeyScrollPixels, 0);
      break;
    case Qt::Key_Right:
      FChart.ScrollBy(kKeyScrollPixels, 0);
      break;
    case Qt::Key_Up:
      FChart.ScrollBy(0, kKeyScrollPixels);
      break;
    case Qt::Key_Down:
      FChart.ScrollBy(0, -kKeyScrollPixels);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      // Wheel uses only the sign, so 1 zooms one step, as a full wheel notch does. Where neither
      // axis allows scaling the window stays as it was and the key is ignored below.
      FChart.Wheel(1);
      break;
    case Qt::Key_Minus:
      FChart.Wheel(-1);
      break;
    default:
      QWidget::keyPressEvent(Event);
      return;
  }
  // A key that moved nothing goes on to the page, which may scroll with it.
  if (WindowOf(FChart) == before)
    Event->ignore();
  else
    Event->accept();
}

}  // namespace norvex::ui::chart

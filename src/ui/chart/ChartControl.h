// The chart as a widget: the engine laid out at the widget's size, painted in its paint event
// and driven by pointer, wheel, keys and the pan gesture.
#pragma once

#include <QWidget>

#include "ui/chart/ChartEngine.h"

namespace norvex::ui::chart {

class TxxChartControl : public QWidget {
 public:
  explicit TxxChartControl(QWidget* Parent = nullptr);

  TxxChartEngine& Chart() { return FChart; }
  TxxChartAxisX& AxisX() { return FChart.AxisX(); }
  TxxChartAxisY& AxisY() { return FChart.AxisY(); }
  TxxChartSecondaryAxisX& SecondaryAxisX() { return FChart.SecondaryAxisX(); }
  TxxChartSecondaryAxisY& SecondaryAxisY() { return FChart.SecondaryAxisY(); }
  template <class TSeries>
  TSeries* AddSeries() {
    return FChart.AddSeries<TSeries>();
  }
  [[nodiscard]] TxxChartEngine::TUpdateBracket UpdateBracket() { return FChart.UpdateBracket(); }

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TxxChartEngine FChart;
};

}  // namespace norvex::ui::chart

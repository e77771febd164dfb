// The chart without a window: four axes and a list of series, laid out inside a padded size and
// painted on any QPainter. Changes inside an update bracket only accumulate; the end of the
// outermost bracket lays out once and asks for one repaint.
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

#include "ui/chart/ChartAxis.h"
#include "ui/chart/ChartTypes.h"

class QPainter;

namespace norvex::ui::chart {

class TxxChartCustomSeries;

class TxxChartEngine {
 public:
  TxxChartEngine();
  ~TxxChartEngine();
  TxxChartEngine(const TxxChartEngine&) = delete;
  TxxChartEngine& operator=(const TxxChartEngine&) = delete;

  TxxChartAxisX& AxisX() { return *FAxisX; }
  TxxChartAxisY& AxisY() { return *FAxisY; }
  TxxChartSecondaryAxisX& SecondaryAxisX() { return *FSecondaryAxisX; }
  TxxChartSecondaryAxisY& SecondaryAxisY() { return *FSecondaryAxisY; }

  template <class TSeries>
  TSeries* AddSeries() {
    auto series = std::make_unique<TSeries>(*this);
    TSeries* raw = series.get();
    AdoptSeries(std::move(series));
    return raw;
  }
  // Raises std::out_of_range for an index outside the list.
  TxxChartCustomSeries& GetSeries(int AIndex) const;
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  // Frees a series before the chart; the chart lays out again.
  void DeleteSeries(TxxChartCustomSeries* Series);

  // The widget's size; a new size lays out again.
  QSizeF Size() const { return FSize; }
  void SetSize(const QSizeF& Size);
  QMarginsF Padding() const { return FPadding; }
  void SetPadding(const QMarginsF& Padding);
  // Device pixels per unit of the surface painted on: the least width of a bar is one of them.
  double DevicePixelRatio() const { return FDevicePixelRatio; }
  void SetDevicePixelRatio(double Ratio);
  const QRectF& DiagramArea() const { return FDiagramArea; }
  // An opaque colour the chart fills its whole size with before it draws; 0 (the default) leaves
  // the canvas as it is. With one set the chart keeps its last picture and puts it back while
  // nothing it shows has changed, so a repaint of an unchanged chart is one image copy.
  TAlphaColor Background() const { return FBackground; }
  void SetBackground(TAlphaColor Color);
  // Pictures drawn anew since the chart was made (each paint without a kept picture counts).
  int PictureCount() const { return FPictureCount; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  class TUpdateBracket {
   public:
    explicit TUpdateBracket(TxxChartEngine& Chart) : FChart(&Chart) { Chart.BeginUpdate(); }
    TUpdateBracket(TUpdateBracket&& Other) noexcept : FChart(Other.FChart) { Other.FChart = {}; }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(TUpdateBracket&&) = delete;
    ~TUpdateBracket() {
      if (FChart) FChart->EndUpdate();
    }

   private:
    TxxChartEngine* FChart;
  };
  [[nodiscard]] TUpdateBracket UpdateBracket() { return TUpdateBracket(*this); }

  // Lays out and asks for a repaint, unless an update bracket is open.
  void Changed();
  void Layout();
  void Paint(QPainter& Canvas) const;
  // The axes alone (their lines, ticks, labels and grid lines), as Paint draws them first.
  void PaintAxes(QPainter& Canvas) const;
  // Asked for after every layout outside an update bracket.
  std::function<void()> OnRepaint;
  int LayoutCount() const { return FLayoutCount; }

  // Pointer and wheel, in the chart's own coordinates. PointerDown answers whether the pointer
  // should be captured (a hot-tracking axis follows it).
  bool PointerDown(const QPointF& Point);
  void PointerMove(const QPointF& Point);
  void PointerUp();
  void Wheel(int Delta);
  // Scrolls both primary axes by pixels, as a drag by (-Dx, -Dy) does.
  void ScrollBy(double Dx, double Dy);
  bool IsDragging() const { return FIsDragging; }
  bool HotTracking() const;

 private:
  void AdoptSeries(std::unique_ptr<TxxChartCustomSeries> Series);
  TxxChartCustomAxis* Axes(int Index) const;
  void PaintLayers(QPainter& Canvas) const;
  // Everything a paint reads, as numbers and texts: equal keys paint equal pixels.
  struct TPictureKey {
    std::vector<uint64_t> Numbers;
    std::vector<QString> Texts;
    bool operator==(const TPictureKey&) const = default;
  };
  TPictureKey PictureKey(const QPainter& Canvas, double PixelRatio) const;

  std::unique_ptr<TxxChartAxisX> FAxisX;
  std::unique_ptr<TxxChartAxisY> FAxisY;
  std::unique_ptr<TxxChartSecondaryAxisX> FSecondaryAxisX;
  std::unique_ptr<TxxChartSecondaryAxisY> FSecondaryAxisY;
  QRectF FDiagramArea;
  std::vector<std::unique_ptr<TxxChartCustomSeries>> FSeries;
  QPointF FLastDragPoint;
  bool FIsDragging = false;
  QSizeF FSize;
  QMarginsF FPadding;
  double FDevicePixelRatio = 1;
  TAlphaColor FBackground = 0;
  mutable QImage FPicture;
  mutable TPictureKey FPictureKey;
  mutable int FPictureCount = 0;
  int FUpdateCount = 0;
  int FLayoutCount = 0;
  bool FDestroying = false;
};

}  // namespace norvex::ui::chart

// The chart's axes: range, step, ticks with their labels and grid lines, and the mapping between
// data values and canvas coordinates. Layout computes every rectangle; Draw only paints them.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ui/chart/ChartColors.h"
#include "ui/chart/ChartRange.h"
#include "ui/chart/ChartTypes.h"

class QPainter;

namespace norvex::ui::chart {

class TxxChartEngine;
class TxxChartCustomSeries;

struct TxxChartAxisTick {
  TAlphaColor TickColor = 0;
  QRectF TickRect;
  double TickValue = 0;
  double TickPosition = 0;  // canvas coordinate along the axis
  bool TickVisible = false;
  bool TickInVisibleRange = false;
  TxxTickStyle TickStyle = TxxTickStyle::Line;
  TAlphaColor TextColor = 0;
  QStaticText TextLayout;  // kept from layout to layout: re-laid out only when its text changes
  QString Text;
  QRectF TextRect;
  QSizeF TextSize;
  QPointF TextOrigin;  // where the text is drawn inside TextRect
  bool TextVisible = false;
  TAlphaColor GridLineColor = 0;
  QRectF GridLineRect;
  bool GridLineVisible = false;
  Qt::PenStyle GridLineStrokeDash = Qt::SolidLine;
};

class TxxChartCustomAxis;
// Called with the axis, the label text (which it may replace) and the tick value.
using TxxChartGetAxisTickLabelTextEvent =
    std::function<void(TxxChartCustomAxis& Axis, QString& Text, double Value)>;

class TxxChartCustomAxis {
 public:
  explicit TxxChartCustomAxis(TxxChartEngine& Chart);
  virtual ~TxxChartCustomAxis();
  TxxChartCustomAxis(const TxxChartCustomAxis&) = delete;
  TxxChartCustomAxis& operator=(const TxxChartCustomAxis&) = delete;

  TxxChartEngine& Chart() const { return FChartControl; }
  TxxChartRange& Range() { return *FRange; }
  const TxxChartRange& Range() const { return *FRange; }

  // Setting one of these to another value lays the chart out again.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TxxChartAxisAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TxxChartAxisAlignment Value);
  TxxChartDataType DataType() const { return FDataType; }
  void SetDataType(TxxChartDataType Value);
  double Step() const { return FStep; }  // 0: automatic
  void SetStep(double Value);
  bool TickLabelVisible() const { return FTickLabelVisible; }
  void SetTickLabelVisible(bool Value);
  bool TickVisible() const { return FTickVisible; }
  void SetTickVisible(bool Value);
  bool GridLineVisible() const { return FGridLineVisible; }
  void SetGridLineVisible(bool Value);
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& Value);

  // Read by the next layout or paint.
  TAlphaColor Color = kAxisColor;
  double Thickness = 1;
  double TickLabelOffset = 5;
  double TickLength = 2;
  double TickThickness = 1;
  TAlphaColor GridLineColor = kGridLineColor;
  double GridLineThickness = 1;
  TAlphaColor HotTrackColor = kHotTrackColor;
  Qt::PenStyle HotTrackStrokeDash = Qt::DashLine;
  TAlphaColor HotTrackTextColor = kHotTrackTextColor;
  bool AllowScale = false;
  bool HotTrack = false;
  TxxChartGetAxisTickLabelTextEvent OnGetTickLabelText;

  // Computed by the layout.
  double CalculatedStep() const { return FCalculatedStep; }
  double StartPoint() const { return FStartPoint; }
  double Scale() const { return FScale; }
  int32_t TickCount() const { return FTickCount; }
  double TickStart() const { return FTickStart; }
  double TickFinish() const { return FTickFinish; }
  double TickLabelMaxSize() const { return FTickLabelMaxSize; }
  const QRectF& BoundsRect() const { return FBoundsRect; }
  const QRectF& LineRect() const { return FLineRect; }
  // The ticks of the last layout; while the axis is hot the last one is the crosshair's.
  const std::vector<std::unique_ptr<TxxChartAxisTick>>& Ticks() const { return FTicks; }
  bool IsHot() const { return FIsHot; }
  double HotTrackDataValue() const { return FHotTrackDataValue; }

  virtual bool IsHorizontal() const = 0;
  virtual bool IsSeriesOnAxis(const TxxChartCustomSeries& Series) const = 0;
  virtual double GetSeriesMin(const TxxChartCustomSeries& Series) const = 0;
  virtual double GetSeriesMax(const TxxChartCustomSeries& Series) const = 0;
  virtual double GetLength(const QSizeF& Size) const = 0;
  virtual QRectF AdjustDiagramArea(const QRectF& Area) const = 0;
  virtual double DataValueToCanvasValue(double DataValue) const = 0;
  virtual double CanvasValueToDataValue(double CanvasValue) const = 0;

  // DataValueToCanvasValue as a plain function, for loops over many points.
  struct TCanvasMap {
    double Origin, Sign, Start, Scale;
    double operator()(double DataValue) const {
      return Origin + Sign * ((DataValue - Start) * Scale);
    }
  };
  virtual TCanvasMap CanvasMap() const = 0;

  // The label text of a value with the given decimals, in the UI language.
  QString FormatTickLabel(int Decimals, double Value);
  // Moves the visible window by a number of pixels (only while zoomed in).
  void Scroll(double Delta);
  // Zooms the visible window in (1) or out (-1) by a tenth of the whole range.
  void Zoom(int Sign);

  // Layout steps, in the order the chart runs them.
  void CalculateRange(double LengthHint);
  void CalculateTickLabelSizes();
  void UpdateBounds(const QRectF& Rect, bool& Changed);
  void Calculate(const QRectF& DiagramArea);
  void Draw(QPainter& Canvas) const;
  // What Draw reads, for the chart's kept picture: numbers (doubles by their bits) and texts.
  void AppendPictureKey(std::vector<uint64_t>& Numbers, std::vector<QString>& Texts) const;

  void Changed();

 protected:
  // A property setter: a new value is stored and redraws the chart; the same one does nothing.
  template <class T>
  void Assign(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  virtual void CalculateLineRect() = 0;
  virtual void CalculateTickPositions(const QRectF& DiagramArea) = 0;
  virtual void SetBounds(const QRectF& Rect);
  virtual void MeasureTickLabels() = 0;
  void CalculateWholeRange();
  void CalculateStep();
  void CalculateTickRange(double LengthHint);
  void CalculateTicks();
  void HideOverlappingLabels();
  void MeasureTick(TxxChartAxisTick& Tick) const;
  // Places the text inside TextRect: centred (0), trailing (1) or leading (-1) horizontally,
  // always centred vertically.
  static void PlaceText(TxxChartAxisTick& Tick, int Horizontal);
  double Extent() const { return FTickLabelMaxSize + TickLabelOffset + TickLength; }
  TxxChartAxisTick* CrosshairTick() const;
  bool InVisibleRange(double Value) const;

  friend class TxxChartEngine;

  TxxChartEngine& FChartControl;
  double FCalculatedStep = 0;
  TxxChartDataType FDataType = TxxChartDataType::Float;
  double FStep = 0;
  std::unique_ptr<TxxChartRange> FRange;
  double FStartPoint = 0;
  double FHotTrackDataValue = 0;
  TxxChartAxisAlignment FAlignment = TxxChartAxisAlignment::Near;
  QRectF FBoundsRect;
  QRectF FLineRect;
  double FScale = 0;
  int32_t FTickCount = 0;
  double FTickStart = 0;
  double FTickFinish = 0;
  std::vector<std::unique_ptr<TxxChartAxisTick>> FTicks;
  double FTickLabelMaxSize = 0;
  QFont FFont;
  bool FTickLabelVisible = true;
  bool FTickVisible = true;
  bool FGridLineVisible = true;
  bool FVisible = true;
  bool FIsHot = false;
};

class TxxChartCustomAxisX : public TxxChartCustomAxis {
 public:
  using TxxChartCustomAxis::TxxChartCustomAxis;
  bool IsHorizontal() const override { return true; }
  bool IsSeriesOnAxis(const TxxChartCustomSeries& Series) const override;
  double GetSeriesMin(const TxxChartCustomSeries& Series) const override;
  double GetSeriesMax(const TxxChartCustomSeries& Series) const override;
  double GetLength(const QSizeF& Size) const override { return Size.width(); }
  QRectF AdjustDiagramArea(const QRectF& Area) const override;
  double DataValueToCanvasValue(double DataValue) const override;
  double CanvasValueToDataValue(double CanvasValue) const override;
  TCanvasMap CanvasMap() const override { return {FBoundsRect.left(), 1, FStartPoint, FScale}; }

 protected:
  void CalculateLineRect() override;
  void CalculateTickPositions(const QRectF& DiagramArea) override;
  void SetBounds(const QRectF& Rect) override;
  void MeasureTickLabels() override;
};

class TxxChartCustomAxisY : public TxxChartCustomAxis {
 public:
  using TxxChartCustomAxis::TxxChartCustomAxis;
  bool IsHorizontal() const override { return false; }
  bool IsSeriesOnAxis(const TxxChartCustomSeries& Series) const override;
  double GetSeriesMin(const TxxChartCustomSeries& Series) const override;
  double GetSeriesMax(const TxxChartCustomSeries& Series) const override;
  double GetLength(const QSizeF& Size) const override { return Size.height(); }
  QRectF AdjustDiagramArea(const QRectF& Area) const override;
  double DataValueToCanvasValue(double DataValue) const override;
  double CanvasValueToDataValue(double CanvasValue) const override;
  TCanvasMap CanvasMap() const override { return {FBoundsRect.bottom(), -1, FStartPoint, FScale}; }

 protected:
  void CalculateLineRect() override;
  void CalculateTickPositions(const QRectF& DiagramArea) override;
  void SetBounds(const QRectF& Rect) override;
  void MeasureTickLabels() override;
};

class TxxChartAxisX final : public TxxChartCustomAxisX {
 public:
  using TxxChartCustomAxisX::TxxChartCustomAxisX;
};

class TxxChartAxisY final : public TxxChartCustomAxisY {
 public:
  using TxxChartCustomAxisY::TxxChartCustomAxisY;
};

// Hidden and without grid lines until asked; never scrolled, zoomed or hot-tracked.
class TxxChartSecondaryAxisX final : public TxxChartCustomAxisX {
 public:
  explicit TxxChartSecondaryAxisX(TxxChartEngine& Chart);
};

class TxxChartSecondaryAxisY final : public TxxChartCustomAxisY {
 public:
  explicit TxxChartSecondaryAxisY(TxxChartEngine& Chart);
};

// Decimal places of a value: 0 when whole, else the least n (at most 10) making value * 10^n
// whole within 1e-12.
int DecimalDigits(double Value);
// The automatic step for a visible width: a 1-2-5 step near a eleventh of it.
double AutomaticStep(double Width);

}  // namespace norvex::ui::chart

// The chart's value records and enumerations. Values are doubles; date and time axes carry
// day-based date-time values (days since 1899-12-30, fractions of a day for the time).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace norvex::ui::chart {

// ARGB, 8 bits each.
using TAlphaColor = uint32_t;

struct TxxChartDataRange {
  double Min = 0;
  double Max = 0;
  double Range() const { return Max - Min; }
  void Empty() { Min = Max = 0; }
};

struct TxxChartDataPoint {
  double Argument = 0;
  double Value = 0;
};

enum class TxxChartDataType { Float, DateTime, Date, Time };

// Horizontal: Near below the diagram, Far above it. Vertical: Near left of it, Far right of it.
enum class TxxChartAxisAlignment { Near, Far };

enum class TxxTickStyle { Line, Rect };

enum class TxxChartRangeAssignedValue : uint8_t {
  WholeMin,
  WholeMax,
  SideMargin,
  VisualMin,
  VisualMax
};

// One bit per value, in the order of TxxChartRangeAssignedValue.
class TxxChartRangeAssignedValues {
 public:
  constexpr TxxChartRangeAssignedValues() = default;
  constexpr TxxChartRangeAssignedValues(std::initializer_list<TxxChartRangeAssignedValue> Values) {
    for (const auto Value : Values) Include(Value);
  }
  constexpr bool Has(TxxChartRangeAssignedValue Value) const { return (FBits & Bit(Value)) != 0; }
  constexpr void Include(TxxChartRangeAssignedValue Value) { FBits |= Bit(Value); }
  constexpr void Exclude(TxxChartRangeAssignedValue Value) {
    FBits = static_cast<uint8_t>(FBits & ~Bit(Value));
  }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TxxChartRangeAssignedValues&) const = default;

 private:
  static constexpr uint8_t Bit(TxxChartRangeAssignedValue Value) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(Value));
  }
  uint8_t FBits = 0;
};

// Equality within the platform's default tolerance: 1e-12 relative to the smaller magnitude, at
// least 1e-12 absolute.
bool SameValue(double A, double B);
// -1, 0 or 1, equal within SameValue's tolerance.
int CompareValue(double A, double B);

}  // namespace norvex::ui::chart

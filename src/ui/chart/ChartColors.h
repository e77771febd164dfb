// The chart's own colours (ARGB): they belong to the chart and its series, not to the style's
// token table. A screen sets its colours on the axes and series.
#pragma once

#include "ui/chart/ChartTypes.h"

namespace norvex::ui::chart {

inline constexpr TAlphaColor kAxisColor = 0xFFA1AEC0;
inline constexpr TAlphaColor kGridLineColor = 0x4DA1AEC0;
inline constexpr TAlphaColor kHotTrackColor = 0xFFFA4D55;
inline constexpr TAlphaColor kHotTrackTextColor = 0xFFFFFFFF;

}  // namespace norvex::ui::chart

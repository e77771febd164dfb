/*
 * Converts a span to days for the text layer and a ratio to a rounded percentage.
 */
#include "ui/shell/ShellFormat.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace norvex::ui {

std::string FormatUptime(TTimeSpan Span) {
  constexpr long double kMsPerDay = 86400.0L * 1000.0L;
  return norvex::FormatUptime(
      static_cast<TDateTime>(static_cast<long double>(Span.count()) / kMsPerDay));
}

std::string FormatPercent(int64_t Received, int64_t Total) {
  // For 1 of 3, 3333.33 rounds to 3333 and becomes 33.33.
  const double percent =
      std::round(static_cast<double>(Received) / static_cast<double>(Total) * 100.0 * 100.0) /
      100.0;
  return QLocale().toString(percent, 'g', QLocale::FloatingPointShortest).toStdString();
}

}  // namespace norvex::ui

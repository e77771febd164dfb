#include "ui/shell/ShellFormat.h"

#include <QLocale>
#include <QString>
#include <cmath>

#include "ui/shell/ShellText.h"

namespace norvex::ui {
namespace {

std::string Unit(int64_t N, TShellText Word) {
  return std::to_string(N) + " " + ShellText(Word);
}

}  // namespace

std::string FormatTimeLeft(TDateTime Value) {
  const double dayPart = Value - std::floor(Value);
  const auto total = static_cast<int64_t>(std::llround(dayPart * 86400.0)) % 86400;
  const int64_t H = total / 3600, M = total / 60 % 60;
  int64_t S = total % 60;
  if (H > 2) return Unit(H + (M > 30 ? 1 : 0), TShellText::HoursShort);
  if (H >= 1) {
    std::string out = Unit(H, TShellText::HoursShort);
    if (M != 0) out += " " + Unit(M, TShellText::MinutesShort);
    return out;
  }
  if (M > 2) return Unit(M + (S > 30 ? 1 : 0), TShellText::MinutesShort);
  if (M >= 1) {
    std::string out = Unit(M, TShellText::MinutesShort);
    if (S >= 5) out += " " + Unit(S / 5 * 5, TShellText::SecondsShort);
    return out;
  }
  if (S > 10) S = S / 5 * 5;
  return Unit(S, TShellText::SecondsShort);
}

std::string FormatUptime(TTimeSpan Span) {
  const int64_t total = std::chrono::duration_cast<std::chrono::seconds>(Span).count();
  return std::to_string(total / 86400) + ShellText(TShellText::Day) + " " +
         std::to_string(total / 3600 % 24) + ShellText(TShellText::Hour) + " " +
         std::to_string(total / 60 % 60) + ShellText(TShellText::Minute) + " " +
         std::to_string(total % 60) + ShellText(TShellText::Second);
}

std::string FormatPercent(int64_t Received, int64_t Total) {
  const double percent =
      std::round(static_cast<double>(Received) / static_cast<double>(Total) * 100.0 * 100.0) /
      100.0;
  return QLocale().toString(percent, 'g', QLocale::FloatingPointShortest).toStdString();
}

}  // namespace norvex::ui

/*
 * Draws one finished trade as a line of time, price and volume. SetTrade fills the labels and
 * keeps the volume both as a number and as its full text, from which FitVolume chooses the full or
 * the short form again after each resize.
 */
#include "ui/dex/trading/TradeRow.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "lib/NumberFormat.h"
#include "ui/dex/trading/AmountTexts.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kTradeDigits = 10;
constexpr int kTradeTimeWidth = 115;
constexpr int kTradeGap = 4;
constexpr double kTradeMsPerDay = 86400000.0;
}  // namespace

QString DexLongTime(TDateTime Value) {
  // Rounding a NaN or an infinity to an integer has no defined result, so such a value gives an
  // empty text.
  if (!std::isfinite(Value)) return {};
  const double fraction = Value - std::floor(Value);
  // The fraction is the share of the day: 0.75 is 64800000 ms, or 18:00. Just before midnight
  // rounding can reach a full day, which QTime would wrap to 00:00, hence the cap one millisecond
  // lower.
  const long long ms = std::min<long long>(std::llround(fraction * kTradeMsPerDay),
                                           static_cast<long long>(kTradeMsPerDay) - 1);
  // Matches the zone letters of a Qt time format, with brackets around them if there are some.
  static const QRegularExpression zone(QStringLiteral("\\s*[(\\[]?\\bt+\\b[)\\]]?"));
  const QLocale locale;
  const QString format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
  return locale.toString(QTime(0, 0).addMSecs(static_cast<int>(ms)), format);
}

TDEXTradeFrame::TDEXTradeFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXTradeFrame");
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->setSpacing(kTradeGap);
  FTime = MakeLabel(this, "TimeText", false);
  FTime->setMaximumWidth(kTradeTimeWidth);
  FPrice = MakeLabel(this, "PriceText", false);
  FVolume = MakeLabel(this, "VolumeText", false);
  FVolume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The volume gives way (it is shortened to fit); time and price keep their texts.
  FVolume->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(FTime, 2);
  row->addWidget(FPrice, 2);
  row->addWidget(FVolume, 3);
}

void TDEXTradeFrame::SetTrade(const TDexTrade& DexTrade) {
  // A sale to a bid reads blue, anything else red.
  Style::set(FPrice, "tone", DexTrade.Side == "s" ? "up" : "down");
  // FitVolume reads both members, so they are set before it runs.
  FAmount = DexTrade.Amount;
  FVolumeText = Q(FloatToStrDigitsLocal(DexTrade.Amount, kTradeDigits));
  FVolume->setToolTip(FVolumeText);
  FPrice->setText(Q(FloatToStrDigitsLocal(DexTrade.Price, kTradeDigits)));
  FTime->setText(DexLongTime(DexTrade.dtCreate));
  FitVolume();
}

void TDEXTradeFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitVolume();
}

void TDEXTradeFrame::FitVolume() {
  // Before the first layout there is no width to compare with, and the full text stands. Measuring
  // FVolumeText and not the label's present text lets a widened row get its digits back.
  const int room = FVolume->contentsRect().width();
  const bool fits = room <= 0 || FVolume->fontMetrics().horizontalAdvance(FVolumeText) <= room;
  FVolume->setText(fits ? FVolumeText : Q(ShortVolumeText(FAmount, FVolumeText.toStdString())));
}

}  // namespace norvex::ui

// One trade of a market's history: time, price coloured by side, volume.
#pragma once

#include <QString>
#include <QWidget>

#include "app/DexTypes.h"

class QLabel;

namespace norvex::ui {

// The time of day of a local date-time in the locale's long form, without a time zone (the
// values carry none).
QString DexLongTime(TDateTime Value);

class TDEXTradeFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TDEXTradeFrame(QWidget* Parent = nullptr);
  void SetTrade(const TDexTrade& DexTrade);

  QLabel* TimeText() const { return FTime; }
  QLabel* PriceText() const { return FPrice; }
  QLabel* VolumeText() const { return FVolume; }

  static constexpr int kHeight = 27;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // A volume that does not fit beside the time and price is shortened as the book's are.
  void FitVolume();
  QLabel *FTime, *FPrice, *FVolume;
  long double FAmount = 0;
  QString FVolumeText;
};

}  // namespace norvex::ui

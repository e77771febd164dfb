// The network caption of the status and start screens' header: a short press opens the network
// list, one held longer than kLongPress the hidden actions list. The press is timed on the
// shell's clock.
#pragma once

#include <QAbstractButton>
#include <chrono>
#include <functional>

class QLabel;

namespace norvex::ui {
class IMonotonicClock;
}

namespace norvex::ui::onboarding {

class TNetworkCaption : public QAbstractButton {
 public:
  TNetworkCaption(QWidget* Parent, IMonotonicClock& Clock);
  void SetText(const QString& Text);
  QLabel* Text() const { return FText; }
  QSize sizeHint() const override;

  std::function<void()> OnShortPress;
  std::function<void()> OnLongPress;

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  IMonotonicClock& FClock;
  std::chrono::steady_clock::time_point FDown{};
  QLabel* FText;
  QLabel* FArrow;
};

}  // namespace norvex::ui::onboarding

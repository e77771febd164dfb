#include "ui/home/StakingFrames.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace norvex::ui {
namespace {

THomeStakingFrames& Factories() {
  static THomeStakingFrames factories;
  return factories;
}

// Empty stand-ins: a named, empty panel whose press opens what the real frame's button opens.
class TStateStandIn : public IStakingStateFrame {
 public:
  explicit TStateStandIn(QWidget* Parent) : FWidget(new QPushButton(Parent)) {
    FWidget->setObjectName("StakingStateFrame");
    FWidget->setFlat(true);
    QObject::connect(FWidget, &QPushButton::clicked, [this] {
      if (OnOpen) OnOpen();
    });
  }
  QWidget* Widget() override { return FWidget; }
  void SetStakingSymbol(const std::string&) override {}
  void SetWallet(const std::string&, long double) override {}
  void SetStakingBalance(const std::string&, long double) override {}
  void DoUpdateStakings(const TStakings&) override {}
  void DoUpdateStakingProfit(long double, long double, long double, int32_t) override {}

 private:
  QPushButton* FWidget;
};

class TProfitStandIn : public IStakingProfitFrame {
 public:
  explicit TProfitStandIn(QWidget* Parent) : FWidget(new QPushButton(Parent)) {
    FWidget->setObjectName("StakingProfitFrame");
    FWidget->setFlat(true);
    QObject::connect(FWidget, &QPushButton::clicked, [this] {
      if (OnOpen) OnOpen();
    });
  }
  QWidget* Widget() override { return FWidget; }
  void SetStakingSymbol(const std::string&) override {}
  void DoUpdateStakingProfit(long double, long double) override {}

 private:
  QPushButton* FWidget;
};

}  // namespace

void SetHomeStakingFrames(THomeStakingFrames Factories_) {
  Factories() = std::move(Factories_);
}

std::unique_ptr<IStakingStateFrame> CreateStakingStateFrame(QWidget* Parent) {
  if (Factories().State) return Factories().State(Parent);
  return std::make_unique<TStateStandIn>(Parent);
}

std::unique_ptr<IStakingProfitFrame> CreateStakingProfitFrame(QWidget* Parent) {
  if (Factories().Profit) return Factories().Profit(Parent);
  return std::make_unique<TProfitStandIn>(Parent);
}

}  // namespace norvex::ui

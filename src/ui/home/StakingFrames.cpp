/*
 * Makes the home screen's two staking frames through replaceable factories held in one static; a
 * factory left empty means the standard frame is built.
 */
#include "ui/home/StakingFrames.h"

#include "ui/staking/StakingHomeFrames.h"

namespace norvex::ui {
namespace {

THomeStakingFrames& Factories() {
  static THomeStakingFrames factories;
  return factories;
}

}  // namespace

// Replaces both factories at once; frames already created stay, and a default-constructed argument
// brings the standard ones back.
void SetHomeStakingFrames(THomeStakingFrames Factories_) {
  Factories() = std::move(Factories_);
}

std::unique_ptr<IStakingStateFrame> CreateStakingStateFrame(QWidget* Parent) {
  if (Factories().State) return Factories().State(Parent);
  return std::make_unique<TStakingStateFrame>(Parent);
}

std::unique_ptr<IStakingProfitFrame> CreateStakingProfitFrame(QWidget* Parent) {
  if (Factories().Profit) return Factories().Profit(Parent);
  return std::make_unique<TStakingProfitFrame>(Parent);
}

}  // namespace norvex::ui

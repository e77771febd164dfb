// Shown at start when no network is chosen: a greeting, then three agreements that must all be
// ticked before work starts.
#pragma once

#include <array>

#include "ui/base/BaseForm.h"
#include "ui/shell/IShowFormHandler.h"

class QCheckBox;
class QScrollArea;
class QStackedWidget;

namespace norvex::ui::onboarding {

class TCaptionButton;

class TWelcome : public TBaseForm, public IShowFormHandler {
 public:
  TWelcome();
  QAbstractScrollArea* GetControlledScrollBox() const override;

  void SetHeaderArea(float Top, float) override;
  void SetHeaderColors(uint32_t, uint32_t) override {}
  bool UseCoreHeader() override { return false; }

  int Page() const;
  QCheckBox* AgreeBox(int Index) const { return FBoxes.at(static_cast<size_t>(Index)); }
  TCaptionButton* NextButton() const { return FNext; }
  TCaptionButton* StartWorkButton() const { return FStart; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void StartWork();

  QStackedWidget* FPages;
  QScrollArea* FBox0;
  QScrollArea* FBox4;
  std::array<QCheckBox*, 3> FBoxes{};
  TCaptionButton* FNext;
  TCaptionButton* FStart;
};

}  // namespace norvex::ui::onboarding

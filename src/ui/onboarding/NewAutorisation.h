// The accounts of the current network, with "Create" and "Import" below them.
#pragma once

#include <string>
#include <vector>

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QListWidget;
class QScrollArea;

namespace norvex::ui::onboarding {

class TAccItemFrame;

// The list area is sized for this many rows at most, and for one at least.
inline constexpr int kMaxSizedRows = 50;
inline constexpr int kAccountRowHeight = 60;

class TNewAutorisation : public TBaseForm, public IAccountScreen {
 public:
  TNewAutorisation();
  void SetAccounts(const std::vector<std::string>& Accounts) override;
  void SetAccount(const std::string&) override {}

  QListWidget* AccountsListBox() const { return FList; }
  QScrollArea* VertScrollBox() const { return FScroll; }
  // The height the list area is given.
  int ListAreaHeight() const;
  // A press on the row, as a tap.
  void ClickAccount(int Row);

 private:
  QScrollArea* FScroll;
  QWidget* FNoAcc;
  QWidget* FYesAcc;
  QListWidget* FList;
};

}  // namespace norvex::ui::onboarding

// The chosen account and its password.
#pragma once

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QLineEdit;
class QScrollArea;

namespace norvex::ui {
class TArcFrame;
}

namespace norvex::ui::onboarding {

class TAccItemFrame;
class TCaptionButton;

class TEnterPassForm : public TBaseForm, public IAccountScreen, public IBusyScreen {
 public:
  TEnterPassForm();
  // Required by IAccountScreen; this screen shows a single account, so a list has nothing to fill
  // here.
  void SetAccounts(const std::vector<std::string>&) override {}
  void SetAccount(const std::string& AccountName) override;
  void ShowWait(bool Busy) override;

  TAccItemFrame* Acc() const { return FAcc; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  TCaptionButton* EnterRectangle() const { return FEnter; }
  TArcFrame* Circle() const { return FCircle; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  // ClearAfter is true for the button and false for Enter.
  void SignIn(bool ClearAfter);

  // These widgets are created in the constructor under Qt parents, which delete them, so the class
  // needs no destructor of its own.
  QScrollArea* FScroll;
  TAccItemFrame* FAcc;
  QLineEdit* FPassword;
  TCaptionButton* FEnter;
  TArcFrame* FCircle;
};

}  // namespace norvex::ui::onboarding

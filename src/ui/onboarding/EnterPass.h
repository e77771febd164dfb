// The chosen account and its password.
#pragma once

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QLineEdit;
class QScrollArea;

namespace norvex::ui::onboarding {

class TAccItemFrame;
class TArcSeam;
class TCaptionButton;

class TEnterPassForm : public TBaseForm, public IAccountScreen, public IBusyScreen {
 public:
  TEnterPassForm();
  void SetAccounts(const std::vector<std::string>&) override {}
  void SetAccount(const std::string& AccountName) override;
  void ShowWait(bool Busy) override;

  TAccItemFrame* Acc() const { return FAcc; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  TCaptionButton* EnterRectangle() const { return FEnter; }
  TArcSeam* Circle() const { return FCircle; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void SignIn(bool ClearAfter);

  QScrollArea* FScroll;
  TAccItemFrame* FAcc;
  QLineEdit* FPassword;
  TCaptionButton* FEnter;
  TArcSeam* FCircle;
};

}  // namespace norvex::ui::onboarding

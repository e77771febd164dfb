// A new account: e-mail, the password twice, an optional referrer and the agreement.
#pragma once

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace norvex::ui {
class TArcFrame;
}

namespace norvex::ui::onboarding {

class TCaptionButton;

// The constructor sets the widget pointers once. They do not own the widgets, which Qt deletes
// through their parents.
class TNewRegistration : public TBaseForm, public IBusyScreen {
 public:
  TNewRegistration();
  // True blocks the input and the create button while the core works; false frees them again.
  void ShowWait(bool Busy) override;

  QLineEdit* AccNameEdit() const { return FName; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  QLineEdit* RepeatPasswordEdit() const { return FRepeat; }
  QLineEdit* ReferrerAccountEdit() const { return FReferrer; }
  QCheckBox* IAgreeBox() const { return FAgree; }
  TCaptionButton* CreateAccRectangle() const { return FCreate; }
  TArcFrame* Circle() const { return FCircle; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Runs on a click of the create button, also when Return or Enter makes that click.
  void Create();

  QScrollArea* FScroll;
  // Parent of the inputs and the agreement box, so that ShowWait can disable them together.
  QWidget* FData;
  QLineEdit* FName;
  QLineEdit* FPassword;
  QLineEdit* FRepeat;
  QLineEdit* FReferrer;
  QCheckBox* FAgree;
  TCaptionButton* FCreate;
  TArcFrame* FCircle;
};

}  // namespace norvex::ui::onboarding

// The legacy-token import wizard: introduction, sign-in to the web account, the second factor,
// the balance, the agreement and the confirmation. The screens collect input and call the core;
// the core opens the next step through the UI.
#pragma once

#include <functional>

#include "app/ImportTokenTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/ScreenPorts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvex::ui {

class TPressRow;

// A wizard step whose button Enter presses. A button that sends a request is busy from the press
// until the next step shows, an error is reported or the screen hides; a press while busy sends
// nothing.
class TImportStepForm : public TBaseForm, public IBusyScreen {
 public:
  explicit TImportStepForm(QWidget* Parent = nullptr) : TBaseForm(Parent) {}
  void ShowWait(bool Busy) override;
  bool Busy() const { return FBusy; }

 protected:
  void Submit(const std::function<void(IAppCore&)>& Request);
  void hideEvent(QHideEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  // Enter presses the step's button.
  void keyPressEvent(QKeyEvent* Event) override;
  TPressRow* FButton = nullptr;

 private:
  bool FBusy = false;
};

class TImportPWZForm : public TImportStepForm {
 public:
  explicit TImportPWZForm(QWidget* Parent = nullptr);
};

class TImportPWZ2Form : public TImportStepForm {
 public:
  explicit TImportPWZ2Form(QWidget* Parent = nullptr);
  void CreateAccRectangleClick();

 protected:
  void hideEvent(QHideEvent* Event) override;

 private:
  QLineEdit* FAccNameEdit;
  QLineEdit* FPasswordEdit;
  QPushButton* FShowPassword;
};

class TImportPWZ2faForm : public TImportStepForm {
 public:
  explicit TImportPWZ2faForm(QWidget* Parent = nullptr);
  void CreateAccRectangleClick();

 protected:
  void hideEvent(QHideEvent* Event) override;

 private:
  QLineEdit* FTwoFactorCodeEdit;
};

class TImportPWZ3Form : public TImportStepForm {
 public:
  explicit TImportPWZ3Form(QWidget* Parent = nullptr);
  void SetBalances(const TImportTokenBalance& Balances);

 private:
  std::string FSymbol;
  QLabel* FLabel4;
  QLabel* FLabel5;
  QLabel* FLabel9;
  QLabel* FLabel10;
  QLabel* FLabel7;
  QLabel* FLabel8;
};

class TImportPWZ4Form : public TImportStepForm {
 public:
  explicit TImportPWZ4Form(QWidget* Parent = nullptr);
  void StartWorkLabelClick();

 private:
  QCheckBox* FIAgreeBox1;
  QCheckBox* FIAgreeBox2;
};

class TImportPWZ5Form : public TImportStepForm {
 public:
  explicit TImportPWZ5Form(QWidget* Parent = nullptr);
};

}  // namespace norvex::ui

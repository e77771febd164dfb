// Laid over the application when it locks itself: only the signed-in account's password leaves.
#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;

namespace norvex::ui::onboarding {

class TCaptionButton;

class TLockScreenForm : public QWidget {
 public:
  TLockScreenForm();
  void SetAccount(const std::string& AccountName);
  QLineEdit* PasswordEdit() const { return FPassword; }
  QLabel* AccountLabel() const { return FAccount; }
  TCaptionButton* StartWorkRectangle() const { return FUnlock; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void DoUnlock();

  QLabel* FAccount;
  QLineEdit* FPassword;
  TCaptionButton* FUnlock;
};

}  // namespace norvex::ui::onboarding

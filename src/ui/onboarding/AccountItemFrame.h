// One account row: the account's logo, its name and "Log in".
#pragma once

#include <QFrame>
#include <string>

class QLabel;

namespace norvex::ui::onboarding {

class TAccItemFrame : public QFrame {
 public:
  explicit TAccItemFrame(QWidget* Parent);
  std::string AccName() const;
  // Sets the name and the logo that belongs to it.
  void SetAccName(const std::string& Name);
  // The resource name of the logo shown.
  const std::string& LogoName() const { return FLogoName; }
  QWidget* LogInRectangle() const { return FLogIn; }
  QFrame* MainRectangle() const { return FMain; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QFrame* FMain;
  QLabel* FEmblem;
  QLabel* FMailShort;
  QLabel* FName;
  QWidget* FLogIn;
  std::string FLogoName;
  QString FFullName;
  void ElideName();
};

}  // namespace norvex::ui::onboarding

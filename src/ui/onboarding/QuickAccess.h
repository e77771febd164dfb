// The signed-in user's short menu: key export, update with the running version, log out.
#pragma once

#include "ui/base/BaseForm.h"

namespace norvex::ui::onboarding {

class TFormQuickAccess : public TBaseForm {
 public:
  TFormQuickAccess();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

}  // namespace norvex::ui::onboarding

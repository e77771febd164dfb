// The hidden panel that brings up a new network with the signed-in account: the main and the
// swap token, fixed mints and burns, the system contracts and a system note. Each button sends
// one request; the core reports failures. Not translated.
#pragma once

#include <functional>

#include "lib/UnixTime.h"
#include "ui/base/BaseForm.h"

class QPlainTextEdit;
class QPushButton;

namespace norvex::ui {

class TNetworkInitForm : public TBaseForm {
 public:
  explicit TNetworkInitForm(std::function<TDateTime()> Now, QWidget* Parent = nullptr);
  QPushButton* Button(const char* Name) const;

 private:
  std::function<TDateTime()> FNow;
  QPlainTextEdit* FMemo1;
};

}  // namespace norvex::ui

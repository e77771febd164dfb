// The payments' invitation and one bill with its pay and decline buttons.
#pragma once

#include "app/PaymentTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;

namespace norvex::ui {

class TCaptionButton;

class TPaymentStartForm : public QWidget {
 public:
  explicit TPaymentStartForm(QWidget* Parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Kept because keyPressEvent clicks it when Enter is pressed.
  TCaptionButton* FStart;
};

class TPaymentPaidForm : public TBaseForm, public IPaymentPaidScreen {
 public:
  explicit TPaymentPaidForm(QWidget* Parent = nullptr);
  void setInfo(const TPayment& Payment) override;
  // Disables both answer buttons without hiding them; the next setInfo enables them again unless
  // its payment is waiting too.
  void ShowPaymentWait();
  int64_t PaymentID() const override { return FPaymentID; }

 private:
  void Answer(TPaymentStatus Status);

  // Zero until the first setInfo. Answer sends this value to the core, so it must belong to the
  // bill on show.
  int64_t FPaymentID = 0;
  QLabel* FDate;
  QLabel* FForPay;
  QLabel* FTitle;
  QLabel* FAmountValue;
  QWidget* FStatusLayout;
  QLabel* FStatus;
  QLabel* FChangeDate;
  QWidget* FButtons;
  TCaptionButton* FPay;
  TCaptionButton* FDecline;
};

}  // namespace norvex::ui

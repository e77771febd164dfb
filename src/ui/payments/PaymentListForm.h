// The account's bills on three tabs (unpaid, paid, all), at most 50 rows a tab.
#pragma once

#include <QPushButton>
#include <QString>
#include <array>

#include "app/PaymentTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QTabWidget;

namespace norvex::ui {

class TCaptionButton;
class TScrollViewFrame;

// The column fractions of the header and its rows: ID, seller, amount, status or pay.
inline constexpr std::array<double, 4> kPaymentColumns = {0.17, 0.25, 0.27, 0.28};
// Counted for each tab separately; bills past it still enter that tab's total.
inline constexpr int kPaymentRowsMax = 50;

// The whole row is a button, so opening a bill by mouse or by Enter uses the same clicked signal,
// while the Pay button inside has its own.
class TPaymentItemFrame : public QPushButton {
 public:
  // Header: the caption strip whose columns the row follows.
  TPaymentItemFrame(QWidget* Header, int Index, QWidget* Parent);
  void SetPayment(const TPayment& Payment);
  void ShowWait();
  int Index() const { return FIndex; }
  int64_t PaymentID() const { return FPaymentID; }
  TCaptionButton* PayButton() const { return FPay; }
  QLabel* Status() const { return FStatus; }

  static constexpr int kHeight = 70;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* FHeader;
  // Position in the form's FPayments at the time the row was built.
  int FIndex;
  int64_t FPaymentID = 0;
  QWidget* FCard;
  QLabel* FID;
  QLabel* FTitle;
  // The uncut title. The label holds an elided copy, so a wider row can show more of the name
  // again.
  QString FTitleText;
  QLabel* FAmount;
  QWidget* FStatusLayout;
  QLabel* FStatus;
  TCaptionButton* FPay;
  QLabel* FTime;
};

class TPaymentListForm : public TBaseForm, public IPaymentListScreen {
 public:
  // The values index FShown, FTotal, FHeaders and FLists as well as the tab pages, so they must
  // stay 0 to 2 in this order.
  enum TTab { Unpaid = 0, Paid = 1, All = 2 };

  explicit TPaymentListForm(QWidget* Parent = nullptr);

  void CreateTransactionsItems(const TPayments& Payments) override;
  void ShowPaymentWait(const TPayment& Payment);
  void PaymentUpdate(const TPayment& Payment);

  // Refers to the form's own list, whose contents change with each update; copy it to keep a
  // snapshot.
  const TPayments& Payments() const { return FPayments; }
  QTabWidget* Tabs() const { return FTabs; }
  TScrollViewFrame* List(TTab Tab) const { return FLists[Tab]; }
  std::vector<TPaymentItemFrame*> Rows(TTab Tab) const;
  std::string Title() const;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Refill(TTab Tab);
  void RefreshTitle();
  void Pay(int Index);
  void Open(int Index, TTab Tab);

  TPayments FPayments;
  // Rows built on each tab, while FTotal counts the bills that belong there; FShown is never the
  // larger.
  std::array<int, 3> FShown{};
  std::array<int, 3> FTotal{};
  QLabel* FTitle;
  QTabWidget* FTabs;
  std::array<QWidget*, 3> FHeaders{};
  std::array<TScrollViewFrame*, 3> FLists{};
};

}  // namespace norvex::ui

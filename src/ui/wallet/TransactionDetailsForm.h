// The details of one transaction, with copy, share and the explorer's page.
#pragma once

#include <string>

#include "ui/base/BaseForm.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace norvex::ui {

class TBackButton;

// One form serves many transactions: construct it once, then call setInfoTransactions for each.
// Until the first call it shows the empty state.
class TWalletsTransactionDeposit : public TBaseForm {
 public:
  explicit TWalletsTransactionDeposit(QWidget* Parent = nullptr);
  // kind "Out" means outgoing, and any other value is treated as incoming. An empty address hides
  // its block; an empty hash disables the explorer, share and hash copy buttons.
  void setInfoTransactions(const std::string& kind, const std::string& token,
                           const std::string& amount, const std::string& date,
                           const std::string& address, const std::string& hash);

  // These four do the work of the button clicks and can also be called directly.
  void OpenExplorerRectangleClick();
  void ExportPathClick();
  void CopySenderAddressLayoutClick();
  void CopyTransactionHashLayoutClick();

  // The addresses the explorer and share buttons use; empty: the button is disabled.
  const std::string& ExplorerAddress() const { return FExplorer; }
  const std::string& ShareAddress() const { return FShare; }

  // Set once in the constructor. The widgets belong to the form's Qt parent tree, so they must not
  // be deleted through these pointers.
  QScrollArea* VertScrollBox;
  TBackButton* BackButton;
  QPushButton* ExportLayout;
  QLabel* TransactionLabel;
  QLabel* lblEnrolled;
  QLabel* lblAmount;
  QLabel* glyph2;
  QLabel* DateTimeLabel;
  QLabel* DateTimeValueLabel;
  QWidget* SenderAddressLayout;
  QLabel* SenderAddressLabel;
  QLabel* SenderAddressValueText;
  QPushButton* CopySenderAddressLayout;
  QLabel* TransactionHashLabel;
  QLabel* TransactionHashValueText;
  QPushButton* CopyTransactionHashLayout;
  QWidget* ConfirmationsLayout;
  QPushButton* OpenExplorerRectangle;

 private:
  // The strings last passed to setInfoTransactions, unaltered.
  std::string FToken;
  std::string FAddress;
  std::string FHash;
  std::string FExplorer;
  std::string FShare;
};

}  // namespace norvex::ui

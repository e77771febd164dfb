// The owner's payment contracts and the form that registers one.
#pragma once

#include "queries/ContractTypes.h"
#include "ui/base/BaseForm.h"

// Declares a row that shows one contract, the list that creates such rows, and the form for a new
// contract. The list keeps the contracts and each row keeps its own, so a row stays valid when the
// list is loaded again.
class QLabel;
class QLineEdit;

namespace norvex::ui {

class TCaptionButton;
class TScrollViewFrame;

class TContractItemFrame : public QWidget {
 public:
  explicit TContractItemFrame(QWidget* Parent = nullptr);
  void SetContract(const queries::TContract& Contract);
  void SetPlace(bool First, bool Last);
  // Refers to the row's own member: it changes with the next SetContract and ends with the row.
  const queries::TContract& Contract() const { return FContract; }

  static constexpr int kPictureSide = 36;

 private:
  queries::TContract FContract;
  // The widgets are children of the row, so Qt deletes them with it.
  QWidget* FBackground;
  QLabel* FName;
  QLabel* FURI;
  QWidget* FLine;
};

class TContractListForm : public TBaseForm {
 public:
  explicit TContractListForm(QWidget* Parent = nullptr);
  void UpdateContracts();
  const queries::TContracts& Contracts() const { return FContracts; }
  TScrollViewFrame* ScrollView() const { return FScrollView; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Replaced as a whole by UpdateContracts; references to its elements do not outlive that call.
  queries::TContracts FContracts;
  TScrollViewFrame* FScrollView;
  TCaptionButton* FStart;
};

class TContractCreateForm : public TBaseForm {
 public:
  explicit TContractCreateForm(QWidget* Parent = nullptr);
  void StartHPayRectangleClick();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QLineEdit* FContractName;
  QLineEdit* FVendorName;
  QLineEdit* FAgent;
  TCaptionButton* FCreate;
};

}  // namespace norvex::ui

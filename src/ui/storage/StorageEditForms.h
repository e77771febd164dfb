// Offering disk space to the storage network: the create screen (name and size) and the change
// screen (a new size for the storage there is). Both show what share of the free space the size
// takes before the request goes to the core.
#pragma once

#include <cstdint>
#include <string>

#include "queries/StorageTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/storage/StoragePorts.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace norvex::ui {

class TCaptionButton;
class TStorageNavigationBarFrame;

class TStorageSizeForm : public TBaseForm {
 public:
  int64_t UseKb() const { return FUseKb; }
  // The 100 % mark of the size.
  virtual int64_t LimitKb() const = 0;
  // Reads the size field and redraws the figures and the bar.
  void Edit3ChangeTracking();
  void Rectangle7Resize();
  void Rectangle5Click();

 protected:
  TStorageSizeForm(bool Create, QWidget* Parent);
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // False when the core refused it (the message is shown).
  virtual bool SendRequest() = 0;

  int64_t FUseKb = 0;
  QLineEdit* FNameEdit = nullptr;  // create screen only
  QLineEdit* FSizeEdit;
  QLabel* FLimitLabel = nullptr;  // change screen only
  QLabel* FAmounts;
  QLabel* FPercent;
  QWidget* FTrack;
  QWidget* FFill;
  TCaptionButton* FButton;
  TStorageNavigationBarFrame* FBar;
};

class TStorageCreateForm : public TStorageSizeForm {
 public:
  explicit TStorageCreateForm(QWidget* Parent = nullptr);
  void SetAccount(const std::string& AccountName);
  int64_t LimitKb() const override { return FTotalKb; }

 protected:
  void showEvent(QShowEvent* Event) override;
  bool SendRequest() override;

 private:
  int64_t FTotalKb = 0;
};

class TStorageChangeForm : public TStorageSizeForm, public IStorageScopeScreen {
 public:
  explicit TStorageChangeForm(QWidget* Parent = nullptr);
  void SetStorageScope(const queries::TStorage& Storage) override;
  int64_t LimitKb() const override { return FFreeDiskSpace; }

 protected:
  bool SendRequest() override;

 private:
  int64_t FFreeDiskSpace = 0;
};

}  // namespace norvex::ui

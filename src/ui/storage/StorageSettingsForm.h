// The storage area's settings tab: the user's own storage and the use of its space, with the
// ways to create it, change its size and reach the storage service's website.
#pragma once

#include "queries/StorageTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/storage/StoragePorts.h"

class QLabel;

namespace norvex::ui {

class TCaptionButton;
class TStorageNavigationBarFrame;
class TStorageTabBarFrame;

class TStorageSettings : public TBaseForm, public IStorageScopeScreen {
 public:
  explicit TStorageSettings(QWidget* Parent = nullptr);
  void SetStorageScope(const queries::TStorage& Storage) override;

  void Image6Click();
  void Rectangle9Click();
  void CancelRectangleClick();
  void Rectangle7Resize();

  bool StorageExists() const { return FStorageExists; }
  float Usage() const { return FUsage; }
  TStorageTabBarFrame* TabBarFrame() const { return FTabBar; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FStorageExists = false;
  float FUsage = 0;
  QLabel* FName;
  QWidget* FMore;
  QLabel* FAmounts;
  QLabel* FPercent;
  QWidget* FTrack;
  QWidget* FFill;
  TStorageTabBarFrame* FTabBar;
};

}  // namespace norvex::ui

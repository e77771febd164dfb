// Creating a token and changing the price and avatar of one: the two forms share the avatar
// chooser, the picture that follows the pending avatar and the price field.
#pragma once

#include <string>
#include <vector>

#include "queries/StorageTypes.h"
#include "queries/TokenTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

class TArcFrame;
class TCaptionButton;

// The symbol the core downloads a newly chosen avatar under.
inline constexpr const char* kEditSymbol = "$EDIT";
// Avatars are files under 50 KiB.
inline constexpr int64_t kMaxAvatarSize = 51199;

class TTokenEditForm : public TBaseForm, public ISymbolImageScreen {
 public:
  void UpdateSymbolImage(const std::string& Symbol) override;
  // The chooser's value-changed handler.
  void ChooseAvatar(int Index);
  // The avatar button: opens the chooser under it, or closes it.
  void ToggleAvatarList();

  const std::vector<queries::TFileItem>& Files() const { return FFiles; }
  const queries::TIco& Ico() const { return FIco; }
  const std::string& EditSymbol() const { return FEditSymbol; }
  bool Waiting() const { return FWaiting; }
  QListWidget* ListPicker() const { return FListPicker; }

  static constexpr int kPictureSide = 80;
  static constexpr int kAvatarButtonSide = 40;
  static constexpr int kSpinnerSide = 36;
  static constexpr double kWaitingOpacity = 0.4;
  static constexpr int kPickerVisibleItems = 20;
  static constexpr int kPickerItemHeight = 40;  // 20 stated, raised to the hit-area minimum

 protected:
  TTokenEditForm(bool Create, QWidget* Parent);
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  virtual void EnterRectangleClick() = 0;

  void ResetAvatar(const std::string& Symbol);
  void FillAvatarList();
  void SetWaiting(bool Value);
  void RefreshPicture();
  void HideAvatarList();

  queries::TIco FIco;
  std::string FEditSymbol;
  std::vector<queries::TFileItem> FFiles;
  bool FWaiting = false;

  QScrollArea* FBox;
  QVBoxLayout* FColumn;
  QWidget* FContent;
  QLineEdit* FNameEdit;
  QLineEdit* FSymbolEdit;
  QLineEdit* FPriceEdit;
  QWidget* FAvatarCard;
  QLabel* FImage;
  QWidget* FAvatarButton;
  TArcFrame* FSpinner;
  QListWidget* FListPicker;
  TCaptionButton* FSend;
};

class TTokenCreateForm : public TTokenEditForm {
 public:
  explicit TTokenCreateForm(QWidget* Parent = nullptr);
  void InitIco();

 protected:
  void EnterRectangleClick() override;

 private:
  QLineEdit* FDecimalEdit;
  QLineEdit* FAmountEdit;
};

class TTokenChangeForm : public TTokenEditForm {
 public:
  explicit TTokenChangeForm(QWidget* Parent = nullptr);
  void SetIco(int64_t IcoID);

 protected:
  void EnterRectangleClick() override;
};

}  // namespace norvex::ui

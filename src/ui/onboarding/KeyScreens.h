// The screens around the account's private key: the advice after a new account, the export with
// a PIN, the import of such a text, and the confirmation after an import.
#pragma once

#include <string>

#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

namespace norvex::ui {
class TArcFrame;
}

namespace norvex::ui::onboarding {

class TCaptionButton;

// The open-file dialog's target of the key import.
inline constexpr int32_t kKeyFileTarget = 300;
// A key text is a few hundred bytes; anything far larger is not one and is not read.
inline constexpr int64_t kMaxKeyFileSize = 64 * 1024;
inline constexpr const char* kKeyFileName = "export.pk";

class TCongratsForm : public QWidget {
 public:
  TCongratsForm();
};

class TExportPrivateKeyForm : public QWidget {
 public:
  TExportPrivateKeyForm();
  // Back to the empty state: no PIN, no key, share and save hidden.
  void Clear();

  QLineEdit* PinEdit() const { return FPin; }
  QPlainTextEdit* MemoKey() const { return FMemo; }
  TCaptionButton* GenerateButton() const { return FGenerate; }
  TCaptionButton* ShareButton() const { return FShare; }
  TCaptionButton* SaveButton() const { return FSave; }

 protected:
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Generate();
  bool Scrolling() const;

  QScrollArea* FScroll;
  QLineEdit* FPin;
  QPlainTextEdit* FMemo;
  QLabel* FPlaceholder;
  TCaptionButton* FGenerate;
  TCaptionButton* FShare;
  TCaptionButton* FSave;
};

class TImportPrivateKeyForm : public QWidget, public IBusyScreen, public ISelectFileScreen {
 public:
  TImportPrivateKeyForm();
  void ShowWait(bool Busy) override;
  void Clear();
  void DoSelectFile(const std::string& FileName, int32_t TargetID) override;

  QLineEdit* PinEdit() const { return FPin; }
  QPlainTextEdit* MemoKey() const { return FMemo; }
  TCaptionButton* ImportButton() const { return FImport; }
  TCaptionButton* LoadButton() const { return FLoad; }
  TArcFrame* Circle() const { return FCircle; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Import();
  bool Scrolling() const;

  QScrollArea* FScroll;
  QLineEdit* FPin;
  QPlainTextEdit* FMemo;
  TCaptionButton* FLoad;
  TCaptionButton* FImport;
  TArcFrame* FCircle;
};

class TImportKeySuccessForm : public QWidget {
 public:
  TImportKeySuccessForm();
};

}  // namespace norvex::ui::onboarding

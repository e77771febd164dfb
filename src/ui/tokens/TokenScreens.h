// The token screens: the invitation, the owner's token list with its rows, and one token.
#pragma once

#include <string>

#include "queries/TokenTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

// Forward declarations are enough here because the classes are used just through pointers.
class QLabel;
class QScrollArea;

namespace norvex::ui {

class TCaptionButton;
class TNavigationBarFrame;
class TScrollViewFrame;

class TTokenStartForm : public TBaseForm {
 public:
  explicit TTokenStartForm(QWidget* Parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Created in the constructor with the card as parent, so Qt deletes it with the form and no
  // destructor is needed.
  TCaptionButton* FStart;
};

// One list row that holds a copy of its token. Call SetDetailIco before UpdatePicture, since the
// picture is looked up by the stored symbol.
class TTokenItemFrame : public QWidget {
 public:
  explicit TTokenItemFrame(QWidget* Parent = nullptr);
  void SetDetailIco(const queries::TIco& Ico);
  std::string GetSymbol() const { return FIco.Symbol; }
  void UpdatePicture();
  // First and last rows round their outer corners; the last hides its separator.
  void SetPlace(bool First, bool Last);
  const queries::TIco& Ico() const { return FIco; }

  // Used both for the fixed size of the label and for the size of the picture requested, so the
  // two agree.
  static constexpr int kPictureSide = 36;

 private:
  queries::TIco FIco;
  QWidget* FBackground;
  QLabel* FImage;
  QLabel* FSymbol;
  QLabel* FName;
  TCaptionButton* FMore;
  QWidget* FLine;
};

class TTokenListForm : public TBaseForm, public ISymbolImageScreen {
 public:
  explicit TTokenListForm(QWidget* Parent = nullptr);
  // Public because the shell calls it when tokens change, besides the constructor's own first
  // call.
  void UpdateICO();
  void UpdateSymbolImage(const std::string& Symbol) override;
  const queries::TIcos& Icos() const { return FIcos; }
  TScrollViewFrame* ScrollView() const { return FScrollView; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // The tokens as last read from the core, in the same order as the rows built from them.
  queries::TIcos FIcos;
  TScrollViewFrame* FScrollView;
  TCaptionButton* FStart;
};

// One form serves whichever token was set last: SetIco switches the token, and UpdateIco rereads
// the current one.
class TTokenForm : public TBaseForm, public ISymbolImageScreen {
 public:
  explicit TTokenForm(QWidget* Parent = nullptr);
  void SetIco(int64_t IcoID);
  void UpdateIco();
  void UpdateSymbolImage(const std::string& Symbol) override;
  const queries::TIco& Ico() const { return FIco; }

  static constexpr int kPictureSide = 60;

 private:
  // Source for the button handlers and for matching symbol images, so it must stay in step with
  // the labels.
  queries::TIco FIco;
  QLabel* FImage;
  QLabel* FSymbol;
  QLabel* FName;
  QLabel* FPriceCaption;
  QLabel* FPrice;
  QLabel* FSupply;
  TCaptionButton* FEdit;
  TCaptionButton* FWallet;
};

}  // namespace norvex::ui

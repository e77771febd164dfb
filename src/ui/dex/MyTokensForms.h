// The tokens the signed-in account created, with their listing state on the exchange, and the
// screen that takes a listed token's pairs off trading.
#pragma once

#include <string>
#include <vector>

#include "app/DexTypes.h"
#include "queries/TokenTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace norvex::ui {

class TCaptionButton;

// The row's text id and colour role of a listing status (-1 and unknown: "New").
struct TListingStatusLook {
  // An id for GetText, not the text itself.
  int Text;
  // A tone name for Style::set; ListingStatusLook returns literals here, so nobody frees it.
  const char* Tone;
};
TListingStatusLook ListingStatusLook(int32_t Status);

// The status a token shows after the token-list entries for it, merged in order.
int32_t MergeListingStatus(int32_t Current, int32_t Entry);

class TDEXTokenItemFrame : public QWidget {
 public:
  explicit TDEXTokenItemFrame(QWidget* Parent = nullptr);
  void SetIco(const queries::TIco& AIco);
  // Changes nothing on screen; the flag takes effect at the next FrameClick.
  void SetFreeCounter(bool AFreeCounter) { FreeCounter = AFreeCounter; }
  bool GetFreeCounter() const { return FreeCounter; }
  void SetStatus(int32_t Status);
  int32_t GetStatus() const { return FStatus; }
  void SetPlace(bool First, bool Last);
  void MoreRectangleClick();
  void FrameClick();
  // Refers to the row's own copy, which ends with the row.
  const queries::TIco& Ico() const { return FIco; }

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  queries::TIco FIco;
  // Stays at -1 until listing entries for the token are merged in.
  int32_t FStatus = -1;
  bool FreeCounter = false;
  QWidget* FBackground;
  QLabel *FImage, *FSymbol, *FStatusLabel;
  TElidedLabel* FName;
  TCaptionButton* FMore;
  QWidget* FLine;
};

class TDEXMyTokensForm : public TDEXForm, public IDEXMyTokensScreen {
 public:
  explicit TDEXMyTokensForm(QWidget* Parent = nullptr);

  void PairsStatus() override;
  // Only stores the counters. Rows keep their old free-counter flag until the next
  // SetTokensStatus, so the counters should be set before it.
  void SetCounters(const TDexCounters& Counters) override { FCounters = Counters; }
  void SetTokensStatus(const TDexTokens& DexTokens) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  // Reloads the owned tokens from the core and rebuilds all rows.
  void UpdateTokens();
  // The pointers last until the next rebuild, which a change of the search text is enough to
  // cause.
  std::vector<TDEXTokenItemFrame*> Rows() const;

 protected:
  void FormShow() override;

 private:
  void BuildList(const queries::TIcos& Icos);

  // All owned tokens, unfiltered; a search reads this list and never narrows it.
  queries::TIcos FIcos;
  TDexCounters FCounters;
  QLineEdit* FSearch;
  QWidget* FTokens;
  QVBoxLayout* FTokensColumn;
  QWidget* FNoTokens;
};

class TDEXVoPairItemFrame : public QWidget {
 public:
  explicit TDEXVoPairItemFrame(QWidget* Parent = nullptr);
  void SetPairAndIcoName(const std::string& APair, const std::string& AIcoName);
  void MoreRectangleClick();
  void SetEditing();
  void SetPlace(bool First, bool Last);
  bool Marked() const;
  const std::string& Pair() const { return FPair; }

 private:
  // Token and counter joined by a slash, as SetTokens builds it.
  std::string FPair;
  QWidget* FBackground;
  QLabel* FPairText;
  TElidedLabel* FName;
  TCaptionButton* FRemove;
  // Its visibility is the mark itself, with no separate flag to keep in step.
  QLabel* FMarked;
  QWidget* FLine;
};

class TDEXYourZaZudiveForm : public TDEXForm, public IDEXYourZaZudiveScreen {
 public:
  explicit TDEXYourZaZudiveForm(QWidget* Parent = nullptr);

  void SetIco(const queries::TIco& AIco) override;
  void SetTokens(const TDexTokens& ADexTokens) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  void EditRectangleClick();
  void ContinueRectangleClick();
  // The pointers end when SetTokens next replaces the rows.
  std::vector<TDEXVoPairItemFrame*> Rows() const;

 protected:
  void FormShow() override;

 private:
  void ShowEditButton();

  // The token whose pairs are shown; SetTokens compares entries with its Symbol.
  queries::TIco FIco;
  QLabel *FImage, *FSymbol;
  TElidedLabel* FName;
  TCaptionButton* FEdit;
  // Shown only during editing, in place of FEdit.
  TCaptionButton* FSave;
  QWidget* FPairs;
  QVBoxLayout* FPairsColumn;
};

}  // namespace norvex::ui

// The exchange's entry screen: the pairs of one counter token, searched and sorted, each row
// opening its pair on the trends screen.
#pragma once

#include <string>
#include <vector>

#include "app/DexTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QHBoxLayout;
class QVBoxLayout;

namespace norvex::ui {

class TMarketItemFrame : public QWidget {
 public:
  explicit TMarketItemFrame(QWidget* Parent = nullptr);
  // Called again for the same row, this replaces the pair that GetPair hands out.
  void SetPair(const TDexPair& DexPair);
  // The reference points into this row, so it must not be kept after the row is deleted.
  const TDexPair& GetPair() const { return FDexPair; }
  void FrameClick();

  static constexpr int kHeight = 51;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  std::string FSymbol;
  TDexPair FDexPair;
  // The label pointers have no initialiser here; the constructor has to set each before anything
  // reads it.
  TElidedLabel *FBase, *FVolume;
  QLabel *FCounter, *FPrice, *FUSD, *FChange;
};

class TDEXMarketsForm : public TDEXForm, public IDEXMarketsScreen {
 public:
  explicit TDEXMarketsForm(QWidget* Parent = nullptr);

  void SetPair(const std::string& Pair) override;
  void SetPairs(const TDexPairs& DexPairs, const TDexCounters& DexCounters) override;
  void SetToken(const std::string& Symbol) override;
  void SetFirstConnection() override { FFlagFirstConnection = false; }
  void SetStatusOnline() override;
  // Going offline changes nothing on this screen.
  void SetStatusOffline() override {}

  // Sort columns: 1 market, 2 price, 3 change.
  void ColumnClick(int Column);
  void ArrowClick(int Column);
  void CounterClick(const std::string& Symbol);

  int SortColumn() const { return FSortColumn; }
  std::string Arrow(int Column) const;
  const std::string& SelectedCounter() const { return FCounter; }
  const std::string& DexSymbol() const { return FDexSymbol; }
  // The vector is a copy, but its pointers are the live row widgets.
  std::vector<TMarketItemFrame*> Rows() const;
  std::vector<QWidget*> CounterLabels() const;

  static constexpr size_t kMaxRows = 50;

 protected:
  void FormShow() override;

 private:
  void Refilter();
  // The pairs to draw come in as an argument, so a narrowed or reordered list can be drawn while
  // FDexPairs stays whole.
  void BuildList(const TDexPairs& Pairs);
  void PaintHeader();

  TDexPairs FDexPairs;
  std::string FDexSymbol;
  std::string FPair;
  int32_t NameIndex = 0;
  bool FFlagFirstConnection = false;
  bool FFlagOpenPair = false;
  TDexCounters FDexCounters;
  int FSortColumn = 1;
  // Three entries serve columns numbered 1 to 3, so a column number is one more than its index;
  // index 3 would lie past the end. FTitles and FArrows have the same size.
  int FDirection[3] = {1, 1, 1};
  std::string FCounter;
  QLineEdit* FSearch;
  QWidget* FCountersStrip;
  QHBoxLayout* FCountersRow;
  TTextButton* FTitles[3];
  TTextButton* FArrows[3];
  QWidget* FList;
  QVBoxLayout* FListColumn;
};

}  // namespace norvex::ui

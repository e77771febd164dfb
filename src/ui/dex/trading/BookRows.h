// The order book's rows. A book may hold thousands of lines, so a side is one painted list over
// a model of its lines; a row's texts and depth bar are made only when it is painted.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "app/DexTypes.h"

class QFontMetricsF;

namespace norvex::ui {

// One book line as its row shows it: the step-rounded texts and the depth bar's place.
class TOrderBookItemFrame {
 public:
  void SetPairAndLine(const TDexPair& DexPair, const TDexPairConfig& DexPairConfig,
                      const TDexLineBook& DexLineBook);
  // The line's amount as a share of the book's largest amount.
  long double AmountProgress() const { return FAmountProgress; }
  void SetAmountProgress(long double Value) { FAmountProgress = Value; }
  // Shortens the volume ("1K", "2M", ...) when it does not fit beside the price in Width.
  void FitVolumeText(double Width, const QFontMetricsF& Metrics);
  // The depth bar inside Row: it grows from the middle of the book, the ask column's left edge
  // and the bid column's right edge.
  QRectF VolumeRectangle(const QRectF& Row) const;
  // Where the price starts and the volume ends inside Row.
  double PriceLeft() const;
  double VolumeRightMargin() const;

  bool IsBuy() const { return FBuy; }
  const QString& PriceText() const { return FPriceText; }
  const QString& VolumeText() const { return FVolumeText; }
  const TDexLineBook& Line() const { return FDexLineBook; }
  const TDexPair& Pair() const { return FDexPair; }
  // The line becomes the trading screen's order.
  void FrameClick() const;

 protected:
  explicit TOrderBookItemFrame(bool Buy) : FBuy(Buy) {}

 private:
  bool FBuy;
  TDexLineBook FDexLineBook;
  TDexPair FDexPair;
  long double FAmountProgress = 0;
  QString FPriceText, FVolumeText;
};

// An ask: red, in the right column.
class TOrderBookSellItemFrame : public TOrderBookItemFrame {
 public:
  TOrderBookSellItemFrame() : TOrderBookItemFrame(false) {}
};

// A bid: blue, in the left column.
class TOrderBookBuyItemFrame : public TOrderBookItemFrame {
 public:
  TOrderBookBuyItemFrame() : TOrderBookItemFrame(true) {}
};

// One side of the book.
class TOrderBookModel : public QAbstractListModel {
 public:
  TOrderBookModel(bool Buy, QObject* Parent);
  // Largest: the largest amount of both sides; 0 or less leaves every bar empty.
  void Fill(const TDexPair& DexPair, const TDexPairConfig& DexPairConfig,
            std::vector<TDexLineBook> Lines, long double Largest);
  void Clear();
  int rowCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  // The row of line Row with its texts and depth set (not yet fitted to a width).
  TOrderBookItemFrame Row(int Row) const;
  bool IsBuy() const { return FBuy; }

 private:
  bool FBuy;
  TDexPair FDexPair;
  TDexPairConfig FDexPairConfig;
  std::vector<TDexLineBook> FLines;
  long double FLargest = 0;
};

class TOrderBookView : public QListView {
  Q_OBJECT
  Q_PROPERTY(QColor priceColor MEMBER FPriceColor)
  Q_PROPERTY(QColor volumeColor MEMBER FVolumeColor)
  Q_PROPERTY(QColor barColor MEMBER FBarColor)
  Q_PROPERTY(QColor focusColor MEMBER FFocusColor)

 public:
  TOrderBookView(bool Buy, const char* Name, QWidget* Parent = nullptr);
  TOrderBookModel& Model() { return FModel; }
  // A tap or Enter on a row; by default the row's own click.
  std::function<void(const TOrderBookItemFrame&)> OnClick;

  static constexpr int kRowHeight = 20;

  QColor FPriceColor, FVolumeColor, FBarColor, FFocusColor;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Click(int Row);
  TOrderBookModel FModel;
  int FPressedRow = -1;
  // The line under the press: a book refilled before the release may have put another there.
  TDexLineBook FPressedLine;
};

class TOrderBookDelegate : public QStyledItemDelegate {
 public:
  explicit TOrderBookDelegate(TOrderBookView* View);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TOrderBookView* FView;
};

}  // namespace norvex::ui

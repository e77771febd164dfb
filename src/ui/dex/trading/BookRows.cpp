/*
 * Shows one side of the order book as a painted list with a price, a volume and a depth bar on
 * each line. The model keeps the raw lines and builds a short-lived TOrderBookItemFrame on
 * request, which painting, clicks and the accessible text all use. Fill replaces the whole content
 * and may do so between a press and its release, so the view compares the line's values as well as
 * its row. The side is fixed at construction and decides colours, margins and the edge the bar
 * grows from.
 */
#include "ui/dex/trading/BookRows.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "ui/dex/trading/AmountTexts.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kBookDigits = 10;
// The ask's price keeps clear of the book's middle; the bid's volume of the row's right edge.
constexpr double kAskPriceLeft = 13;
constexpr double kBidVolumeRight = 7;
// The least room kept between price and volume before the volume is shortened.
constexpr double kPriceVolumeGap = 23;
// The depth bar is a faint wash of the side's colour.
constexpr double kBarOpacity = 0.1;
// The least room between a painted price and volume.
constexpr double kBookTextGap = 4;

QColor BookToken(const char* Name) {
  return QColor(QString::fromStdString(TokenValue(Name)));
}
}  // namespace

void TOrderBookItemFrame::SetPairAndLine(const TDexPair& DexPair,
                                         const TDexPairConfig& DexPairConfig,
                                         const TDexLineBook& DexLineBook) {
  // The exact numbers are kept beside the rounded texts, because FrameClick hands on the line and
  // not what is shown.
  FDexLineBook = DexLineBook;
  FDexPair = DexPair;
  // Volume is rounded to the step of the base currency, price to that of the counter currency. An
  // amount of 1.2345 at a step of 0.01 shows as 1.23.
  FVolumeText = Q(StepRound(FloatToStrDigitsLocal(DexLineBook.Amount, kBookDigits), true,
                            DexPairConfig.MinBase));
  FPriceText = Q(StepRound(FloatToStrDigitsLocal(DexLineBook.Price, kBookDigits), true,
                           DexPairConfig.MinCounter));
}

// The price keeps its text and the volume gives way: in a row 200 wide with a price of 80, a
// volume wider than 200 - 80 - 23 = 97 is shortened. Needs the texts from SetPairAndLine, and does
// not measure the shortened text again.
void TOrderBookItemFrame::FitVolumeText(double Width, const QFontMetricsF& Metrics) {
  if (Metrics.horizontalAdvance(FVolumeText) <=
      Width - Metrics.horizontalAdvance(FPriceText) - kPriceVolumeGap)
    return;
  FVolumeText = Q(ShortVolumeText(FDexLineBook.Amount, FVolumeText.toStdString()));
}

QRectF TOrderBookItemFrame::VolumeRectangle(const QRectF& Row) const {
  // A line larger than the largest, or a negative one, stays inside its row; a share that is
  // no number (NaN or infinite figures from the server) draws no bar.
  const double progress = static_cast<double>(FAmountProgress);
  const double share = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
  const double width = share * Row.width();
  // Bids grow from the right edge and asks from the left: a share of 0.25 in a row 200 wide covers
  // the last 50 for a bid, the first 50 for an ask.
  if (FBuy) return {Row.right() - width, Row.top(), width, Row.height()};
  return {Row.left(), Row.top(), width, Row.height()};
}

double TOrderBookItemFrame::PriceLeft() const {
  return FBuy ? 0 : kAskPriceLeft;
}

double TOrderBookItemFrame::VolumeRightMargin() const {
  return FBuy ? kBidVolumeRight : 0;
}

void TOrderBookItemFrame::FrameClick() const {
  // Without a UI the click does nothing.
  if (UI) UI->SetDEXOrderData(FDexPair, FDexLineBook);
}

TOrderBookModel::TOrderBookModel(bool Buy, QObject* Parent)
    : QAbstractListModel(Parent), FBuy(Buy) {}

// Largest is the amount that counts as a full bar. It comes from the caller and is not checked
// against Lines.
void TOrderBookModel::Fill(const TDexPair& DexPair, const TDexPairConfig& DexPairConfig,
                           std::vector<TDexLineBook> Lines, long double Largest) {
  beginResetModel();
  FDexPair = DexPair;
  FDexPairConfig = DexPairConfig;
  FLines = std::move(Lines);
  FLargest = Largest;
  endResetModel();
}

void TOrderBookModel::Clear() {
  // Pair and config stay, so only the lines and the largest amount are dropped.
  Fill(FDexPair, FDexPairConfig, {}, 0);
}

int TOrderBookModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

QVariant TOrderBookModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= rowCount()) return {};
  if (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole) return {};
  const TOrderBookItemFrame row = Row(Index.row());
  return row.PriceText() + " " + row.VolumeText();
}

// Formats the line anew on each call and returns it by value, so shortening the volume of one
// painted row leaves the model untouched. Row is not checked here; callers have to pass a number
// below rowCount().
TOrderBookItemFrame TOrderBookModel::Row(int Row) const {
  TOrderBookItemFrame row = FBuy ? TOrderBookItemFrame(TOrderBookBuyItemFrame())
                                 : TOrderBookItemFrame(TOrderBookSellItemFrame());
  const TDexLineBook& line = FLines[static_cast<size_t>(Row)];
  row.SetPairAndLine(FDexPair, FDexPairConfig, line);
  // With no positive largest amount there is nothing to measure a depth against.
  row.SetAmountProgress(FLargest > 0 ? line.Amount / FLargest : 0);
  return row;
}

TOrderBookView::TOrderBookView(bool Buy, const char* Name, QWidget* Parent)
    : QListView(Parent), FModel(Buy, this) {
  setObjectName(Name);
  const char* side = Buy ? tok::color::dexUp : tok::color::dexDown;
  FPriceColor = BookToken(side);
  FBarColor = BookToken(side);
  FVolumeColor = BookToken(tok::color::text);
  FFocusColor = BookToken(tok::color::focus);
  setModel(&FModel);
  setItemDelegate(new TOrderBookDelegate(this));
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setCursor(Qt::PointingHandCursor);
  // Default action; a caller may assign another handler, or an empty one to make clicks do
  // nothing.
  OnClick = [](const TOrderBookItemFrame& Row) { Row.FrameClick(); };
}

void TOrderBookView::Click(int Row) {
  // Checked here because the number may come from any caller, while FModel.Row trusts it.
  if (Row < 0 || Row >= FModel.rowCount() || !OnClick) return;
  OnClick(FModel.Row(Row));
}

void TOrderBookView::mousePressEvent(QMouseEvent* Event) {
  const QModelIndex index = indexAt(Event->position().toPoint());
  FPressedRow = index.isValid() ? index.row() : -1;
  // Keeps a copy of the line's values, since a Fill before the release can put another line at
  // this row.
  if (FPressedRow >= 0) FPressedLine = FModel.Row(FPressedRow).Line();
  QListView::mousePressEvent(Event);
}

void TOrderBookView::mouseReleaseEvent(QMouseEvent* Event) {
  QListView::mouseReleaseEvent(Event);
  const QModelIndex index = indexAt(Event->position().toPoint());
  const int pressed = std::exchange(FPressedRow, -1);
  // A press that ends on another row (a drag through the book), or on a line the book put
  // there meanwhile, takes nothing.
  if (!index.isValid() || index.row() != pressed) return;
  const TDexLineBook line = FModel.Row(pressed).Line();
  // Exact comparison fits, as both sides are unmodified copies of book figures. A refill that
  // leaves the same price and amount at this row still counts as the same line.
  if (line.Amount == FPressedLine.Amount && line.Price == FPressedLine.Price) Click(pressed);
}

void TOrderBookView::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event) && currentIndex().isValid()) {
    // The keyboard has no press and release to compare, so the current row is taken directly.
    Click(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(Event);
}

TOrderBookDelegate::TOrderBookDelegate(TOrderBookView* View)
    : QStyledItemDelegate(View), FView(View) {}

QSize TOrderBookDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
  return {Option.rect.width(), TOrderBookView::kRowHeight};
}

void TOrderBookDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
  if (Index.row() >= FView->Model().rowCount()) return;
  TOrderBookItemFrame row = FView->Model().Row(Index.row());
  const QRectF r = Option.rect;
  const QFontMetricsF metrics(Option.font);
  // Has to come before anything is drawn, because the room left for the price below is measured
  // from the final volume text.
  row.FitVolumeText(r.width(), metrics);
  Painter->save();
  // The bar is painted first, so the texts lie on top of it; full opacity is then restored or they
  // would be as faint as the bar.
  Painter->setOpacity(kBarOpacity);
  Painter->fillRect(row.VolumeRectangle(r), FView->FBarColor);
  Painter->setOpacity(1);
  Painter->setFont(Option.font);
  Painter->setPen(FView->FVolumeColor);
  Painter->drawText(r.adjusted(0, 0, -row.VolumeRightMargin(), 0),
                    Qt::AlignRight | Qt::AlignVCenter, row.VolumeText());
  // A price too long for what the volume leaves is cut with an ellipsis rather than drawn
  // under the volume.
  const double priceRoom = r.width() - row.PriceLeft() - row.VolumeRightMargin() -
                           metrics.horizontalAdvance(row.VolumeText()) - kBookTextGap;
  Painter->setPen(FView->FPriceColor);
  // For an ask in a row 200 wide with a volume of 60, the price may use 200 - 13 - 0 - 60 - 4 =
  // 123. The max keeps a negative rest from being passed as a width.
  Painter->drawText(r.adjusted(row.PriceLeft(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(row.PriceText(), Qt::ElideRight, std::max(0.0, priceRoom)));
  if (Option.state & QStyle::State_HasFocus) {
    Painter->setPen(FView->FFocusColor);
    // An outline reaches one pixel past its rectangle's width and height, so the rectangle is made
    // one smaller to stay inside the row.
    Painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  Painter->restore();
}

}  // namespace norvex::ui

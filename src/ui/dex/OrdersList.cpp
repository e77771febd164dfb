/*
 * Turns exchange orders into rows of ready-made text and shows them in one painted list.
 * MakeOrderRow formats an order once, the model holds the finished rows, and the delegate reads
 * them straight from the model, so scrolling formats no numbers or dates. The view remembers what
 * was pressed and, on release, calls OnOpen or OnCancel with the row. Painting and hit testing
 * share CancelRect, so the drawn link and its clickable area move together. Rows change only
 * through Reset and MarkClosing, which both notify the view.
 */
#include "ui/dex/OrdersList.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kListDigits = 10;
constexpr long long kListSecondsPerDay = 86400;
// Day 0 of a date-time value is 1899-12-30 and this is its Julian day, so value 2 maps to 2415021,
// which is 1900-01-01.
constexpr qint64 kListEpochJulianDay = 2415019;
// 0001-01-01 and 9999-12-31 as date-time values.
constexpr double kListFirstDay = -693593;
constexpr double kListLastDay = 2958465;
// Row geometry: logo column, text lines and the cancel link's hit area.
constexpr int kLogoSide = 40;
constexpr int kTextLeft = 50;
constexpr int kTop = 12;
constexpr int kLine1 = 26, kLine2 = 18, kLine3 = 22;
constexpr int kGap = 6;
constexpr int kCancelHeight = 40;
constexpr int kCancelMinWidth = 80;
// Comes to 64, which is 4 above the status line at 68. With its height of 40 the link ends at 104,
// inside the row's 122.
constexpr int kCancelTop = kTop + kLine1 + kGap + kLine2 + kGap - 4;

// std::stoi reads the leading digits and ignores what follows, so "16px" gives 16; a token that
// does not start with a number throws.
int TokenInt(const char* Name) {
  return std::stoi(TokenValue(Name));
}

// Takes the first character that is neither a letter nor a space: "dd.MM.yy" gives '.', "h:mm AP"
// gives ':'. A format without one gives Fallback.
QChar Separator(const QString& Format, QChar Fallback) {
  for (QChar c : Format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return Fallback;
}
}  // namespace

TOrderTexts TOrderTexts::Current() {
  TOrderTexts texts;
  texts.Waiting = Q(GetText(Text::Waiting));
  texts.Completed = Q(GetText(Text::Completed));
  texts.Canceled = Q(GetText(Text::Canceled));
  texts.Closing = Q(GetText(Text::Closing));
  // The percent sign leads because the number is put directly in front of this text.
  texts.Share = "% " + Q(GetText(Text::Completed536));
  texts.Rate = Q(GetText(Text::Rate)) + " ";
  const QLocale locale;
  texts.DateSeparator = Separator(locale.dateFormat(QLocale::ShortFormat), '/');
  texts.TimeSeparator = Separator(locale.timeFormat(QLocale::ShortFormat), ':');
  return texts;
}

// The whole part of DateTime counts days and the fraction is the time of day: 2.5 gives 01/01/1900
// 12:00:00 with '/' and ':'. The range test is written as a negated "inside", so NaN, which fails
// every comparison, also returns the empty text.
QString FormatOrderDate(double DateTime, const TOrderTexts& Texts) {
  // A time from the server outside years 1 to 9999 has no date to show (and would not fit the
  // integer conversions below).
  if (!(DateTime >= kListFirstDay && DateTime < kListLastDay + 1)) return {};
  // floor rather than truncation, so the fraction left for the time is not negative for days
  // before the epoch either.
  const double days = std::floor(DateTime);
  const QDate date = QDate::fromJulianDay(static_cast<qint64>(days) + kListEpochJulianDay);
  // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds and rounds to 86400,
  // which would read 24:00:00. The cap shows 23:59:59 instead.
  const long long seconds = std::min<long long>(
      std::llround((DateTime - days) * kListSecondsPerDay), kListSecondsPerDay - 1);
  // Writes exactly two digits, so Value has to lie in 0 to 99; day, month and the time parts all
  // do.
  const auto two = [](QString& Out, long long Value) {
    Out += QChar('0' + static_cast<char>(Value / 10));
    Out += QChar('0' + static_cast<char>(Value % 10));
  };
  QString text;
  text.reserve(19);
  two(text, date.day());
  text += Texts.DateSeparator;
  two(text, date.month());
  text += Texts.DateSeparator;
  text += QString::number(date.year()).rightJustified(4, '0');
  text += ' ';
  // For 45296 seconds the three parts are 12, 34 and 56.
  two(text, seconds / 3600);
  text += Texts.TimeSeparator;
  two(text, seconds / 60 % 60);
  text += Texts.TimeSeparator;
  two(text, seconds % 60);
  return text;
}

TOrderRow MakeOrderRow(const TDexInfoOrder& Order, const std::string& Base,
                       const std::string& Counter) {
  // Looks up all texts and the locale on each call. Code that builds many rows should call
  // TOrderTexts::Current() once and use the other overload.
  return MakeOrderRow(Order, Base, Counter, TOrderTexts::Current());
}

TOrderRow MakeOrderRow(const TDexInfoOrder& Order, const std::string& Base,
                       const std::string& Counter, const TOrderTexts& Texts) {
  TOrderRow row;
  // The whole order stays with the row: the view compares its ID between press and release, and
  // the OnOpen and OnCancel handlers receive it.
  row.Order = Order;
  row.Pair.SymbolBase = Base;
  row.Pair.SymbolCounter = Counter;
  row.Counter = Q("/" + Counter);
  switch (Order.Status) {
    case 0:
      row.Status = Texts.Waiting;
      break;
    // Balance is the part not yet filled: with Amount 8 and Balance 6 the share is (8 - 6) / 8 *
    // 100 = 25.
    case 1: {
      // An open order of no amount has filled nothing.
      long double share =
          Order.Amount != 0 ? (Order.Amount - Order.Balance) / Order.Amount * 100 : 0;
      // The server's numbers are not trusted to stay within the order: an out-of-range share
      // would overflow the integer it is shown as.
      share = std::isnan(share) ? 0 : std::clamp<long double>(share, 0, 100);
      // Rounds to the nearest whole percent, so an order filled to 99.6 already reads 100 while
      // its status is still 1 and its cancel link remains.
      row.Status = QString::number(static_cast<long long>(std::nearbyint(share))) + Texts.Share;
      break;
    }
    case 2:
      row.Status = Texts.Completed;
      break;
    case 10:
      row.Status = Texts.Closing;
      break;
    // Every status code not listed above reads as canceled and gets no cancel link.
    default:
      row.Status = Texts.Canceled;
      break;
  }
  // Open orders (waiting or partly filled) can be cancelled; a row the server has not numbered
  // yet cannot.
  row.CanCancel = (Order.Status == 0 || Order.Status == 1) && Order.ID != 0;
  row.Rate = Texts.Rate + Q(FloatToStrDigitsLocal(Order.Price, kListDigits));
  // The full amount of the order, not the balance that is left.
  row.Amount = Q(FloatToStrDigitsLocal(Order.Amount, kListDigits) + " " + Base);
  row.Date = FormatOrderDate(Order.dtCreate, Texts);
  return row;
}

// Replaces all rows at once, which makes earlier indexes and references into Rows() invalid. The
// view's pressed row number is not cleared by this, which is why a release checks the order ID
// again.
void TOrdersModel::Reset(std::vector<TOrderRow> Rows) {
  beginResetModel();
  FRows = std::move(Rows);
  endResetModel();
}

int TOrdersModel::rowCount(const QModelIndex& Parent) const {
  // The list is flat: a valid parent is a row, and rows have no children.
  return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

// The delegate does not paint from here. This text serves accessibility tools and the view's
// search by typed letters.
QVariant TOrdersModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= rowCount()) return {};
  const TOrderRow& row = FRows[static_cast<size_t>(Index.row())];
  if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
    return Q(row.Pair.SymbolBase) + row.Counter + " " + row.Amount + " " + row.Status;
  return {};
}

// Changes only the shown text and the link. Order.Status keeps its old value, so a row built again
// from the same order data shows the old state.
bool TOrdersModel::MarkClosing(int32_t OrderID, const QString& Text) {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Order.ID == OrderID) {
      FRows[i].Status = Text;
      FRows[i].CanCancel = false;
      const QModelIndex at = index(static_cast<int>(i));
      // Announces one changed row, so unlike a reset the scroll position and the current row stay.
      emit dataChanged(at, at);
      return true;
    }
  return false;
}

TOrdersView::TOrdersView(QWidget* Parent) : QListView(Parent) {
  FText = TokenColor(tok::color::text);
  FText2 = TokenColor(tok::color::text2);
  FCancel = TokenColor(tok::color::text);
  FCancelPressed = TokenColor(tok::color::sell);
  FLine = TokenColor(tok::color::line);
  setModel(&FModel);
  // The view does not take ownership of a delegate it is given; being the delegate's parent is
  // what deletes it.
  setItemDelegate(new TOrdersDelegate(this));
  // Lets the view measure one row for all of them; valid because sizeHint gives each row the same
  // height.
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(false);
}

QRect TOrdersView::CancelRect(const QRect& Row) {
  // QRect::right() is the last pixel inside, hence the + 1: in a row covering 0 to 319 the link
  // covers 240 to 319.
  return {Row.right() - kCancelMinWidth + 1, Row.top() + kCancelTop, kCancelMinWidth,
          kCancelHeight};
}

void TOrdersView::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  const QModelIndex index = indexAt(at);
  FPressedRow = index.isValid() ? index.row() : -1;
  FPressedCancel = -1;
  if (index.isValid() && FModel.Rows()[static_cast<size_t>(index.row())].CanCancel &&
      CancelRect(visualRect(index)).contains(at)) {
    FPressedCancel = index.row();
    // Row numbers can come to mean another order before the release, so the ID is kept too. It has
    // meaning only while FPressedCancel is not -1.
    FPressedCancelID = FModel.Rows()[static_cast<size_t>(index.row())].Order.ID;
    viewport()->update(visualRect(index));
  }
  QListView::mousePressEvent(Event);
}

void TOrdersView::mouseReleaseEvent(QMouseEvent* Event) {
  QListView::mouseReleaseEvent(Event);
  const QModelIndex index = indexAt(Event->position().toPoint());
  // Both marks are cleared before any repaint or handler runs, so the link is drawn in its normal
  // colour again and no press outlives its release.
  const int pressedCancel = std::exchange(FPressedCancel, -1);
  const int pressedRow = std::exchange(FPressedRow, -1);
  if (pressedCancel >= 0) {
    // Only a release on the same order's link cancels: a drag away, or rows rebuilt under the
    // press, drops it.
    if (static_cast<size_t>(pressedCancel) < FModel.Rows().size())
      viewport()->update(visualRect(FModel.index(pressedCancel)));
    if (index.isValid() && index.row() == pressedCancel) {
      // The handler gets a reference into the model's rows, so it has to copy what it needs before
      // it causes a Reset.
      const TOrderRow& row = FModel.Rows()[static_cast<size_t>(pressedCancel)];
      if (row.CanCancel && row.Order.ID == FPressedCancelID &&
          CancelRect(visualRect(index)).contains(Event->position().toPoint()) && OnCancel)
        OnCancel(row);
    }
    // A press that began on the link ends here whatever happened, so missing the link on release
    // does not open the order's detail.
    return;
  }
  // A press outside all rows left -1, which no valid index can equal.
  if (index.isValid() && index.row() == pressedRow && OnOpen)
    OnOpen(FModel.Rows()[static_cast<size_t>(index.row())]);
}

void TOrdersView::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event) && currentIndex().isValid() && OnOpen) {
    OnOpen(FModel.Rows()[static_cast<size_t>(currentIndex().row())]);
    return;
  }
  QListView::keyPressEvent(Event);
}

// Fonts, logo and link text are prepared once because paint runs for each visible row. The fonts
// copy the view's font at this moment, so a later font change does not reach them.
TOrdersDelegate::TOrdersDelegate(TOrdersView* View) : QStyledItemDelegate(View), FView(View) {
  FLarge = View->font();
  FLarge.setPixelSize(TokenInt(tok::type::subhead));
  FMedium = View->font();
  FMedium.setPixelSize(TokenInt(tok::type::body));
  FSmall = View->font();
  FSmall.setPixelSize(TokenInt(tok::type::caption));
  FLogo = SymbolPicture("", kLogoSide);
  FCancelText = Q(GetText(Text::Cancel));
}

QSize TOrdersDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
  return {Option.rect.width(), TOrdersView::kRowHeight};
}

void TOrdersDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const {
  const auto& rows = FView->Model().Rows();
  if (Index.row() >= static_cast<int>(rows.size())) return;
  const TOrderRow& row = rows[static_cast<size_t>(Index.row())];
  const QRect r = Option.rect;
  Painter->save();
  Painter->drawPixmap(r.left(), r.top() + kTop, FLogo);
  const int left = r.left() + kTextLeft;
  // Neither the amount nor the date may take more than half of the text area: a row 350 wide
  // leaves 300 for text, so 150 each.
  const int half = (r.width() - kTextLeft) / 2;
  // Right column: amount, rate, cancel link; the left column gets what the amount leaves.
  Painter->setFont(FLarge);
  const QFontMetrics large(FLarge);
  const int amountWidth = std::min(large.horizontalAdvance(row.Amount), half);
  const QRect amount(r.right() - amountWidth, r.top() + kTop, amountWidth, kLine1);
  Painter->setPen(FView->FText);
  // Cut from the left, so the currency symbol at the end stays readable.
  Painter->drawText(amount, Qt::AlignRight | Qt::AlignVCenter,
                    large.elidedText(row.Amount, Qt::ElideLeft, amountWidth));
  // With a row 350 wide and an amount of 90, the pair gets 350 - 50 - 90 - 6 = 204. The base
  // symbol takes its full width first and the counter symbol gets the rest, possibly nothing.
  const int pairWidth = r.width() - kTextLeft - amountWidth - kGap;
  const QString base = Q(row.Pair.SymbolBase);
  const int baseWidth = std::min(large.horizontalAdvance(base), pairWidth);
  Painter->drawText(QRect(left, r.top() + kTop, baseWidth, kLine1),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    large.elidedText(base, Qt::ElideRight, baseWidth));
  Painter->setPen(FView->FText2);
  const int counterWidth = pairWidth - baseWidth;
  if (counterWidth > 0)
    Painter->drawText(QRect(left + baseWidth, r.top() + kTop, counterWidth, kLine1),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      large.elidedText(row.Counter, Qt::ElideRight, counterWidth));
  const int y2 = r.top() + kTop + kLine1 + kGap;
  Painter->setFont(FSmall);
  Painter->drawText(QRect(left, y2, half, kLine2), Qt::AlignLeft | Qt::AlignVCenter, row.Date);
  Painter->drawText(QRect(left + half, y2, r.right() - left - half, kLine2),
                    Qt::AlignRight | Qt::AlignVCenter, row.Rate);
  const int y3 = y2 + kLine2 + kGap;
  Painter->setFont(FMedium);
  Painter->setPen(FView->FText);
  Painter->drawText(QRect(left, y3, half, kLine3), Qt::AlignLeft | Qt::AlignVCenter, row.Status);
  if (row.CanCancel) {
    const QRect link = TOrdersView::CancelRect(r);
    Painter->setPen(FView->PressedCancelRow() == Index.row() ? FView->FCancelPressed
                                                             : FView->FCancel);
    // Underlines a copy, since FMedium also draws the status text of the rows.
    QFont underlined = FMedium;
    underlined.setUnderline(true);
    Painter->setFont(underlined);
    Painter->drawText(link, Qt::AlignRight | Qt::AlignVCenter, FCancelText);
  }
  // The separator goes under every row but the last.
  if (Index.row() + 1 < static_cast<int>(rows.size())) {
    Painter->setPen(FView->FLine);
    Painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }
  Painter->restore();
}

}  // namespace norvex::ui

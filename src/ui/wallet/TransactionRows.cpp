/*
 * Turns transactions into rows of text and draws them all in one widget rather than one widget per
 * row. MakeRows filters the transactions and lets each row format itself; SetRows stores the
 * result and fixes the height. From then on a row is an index, y divided by the row height, and
 * both painting and mouse handling rely on that. A press target carrying the ripple lies under a
 * transparent layer, which calls back into PaintRows. A click counts when press and release hit
 * the same row, remembered in FPressed. The titled frame sizes itself from the row count.
 */
#include "ui/wallet/TransactionRows.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/DateText.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// Day 0 of TDateTime is 1899-12-30.
constexpr double kUnixEpochDays = 25569;
constexpr int kGlyphSize = 36;

}  // namespace

std::string FormatTransactionTime(TDateTime Date) {
  // Days since 1970 times the seconds in a day: 25569.5 gives 0.5 * 86400 = 43200, shown as
  // 12:00:00. Rounding matters because a fraction of a day is rarely exact in a double, and
  // cutting it off could show one second too few.
  const auto seconds = static_cast<qint64>(std::llround((Date - kUnixEpochDays) * 86400.0));
  // The value is already local time: read its parts without a zone shift.
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
  const QLocale locale;
  return (FormatShortDate(moment.date(), locale) + " " +
          moment.time().toString(QStringLiteral("HH:mm:ss")))
      .toStdString();
}

// Address, token and hash are copied unformatted for the receiver of a row click; the rest is
// display text. LineVisible is left alone, since a row cannot know whether it comes last.
void TLastTransactionItem::recivedData(const TTransaction& TranData) {
  FiAddress = TranData.Address;
  FiToken = TranData.Token;
  FiHASH = TranData.Hash;
  std::string text;
  WithCore([&](IAppCore& core) {
    // The absolute value goes in because the sign is written separately: -2.5 becomes "- " and the
    // text for 2.5. If this call does not run, text stays empty and the row shows just the sign.
    text = core.FormatAmount(TranData.Token, true, std::fabs(TranData.Amount));
  });
  // Zero counts as incoming.
  if (TranData.Amount < 0) {
    AmountText = "- " + text;
    FiKind = "Out";
    GlyphIndex = 0;
  } else {
    AmountText = "+ " + text;
    FiKind = "In";
    GlyphIndex = 1;
  }
  OperationNameText = FiKind;
  TimeText = FormatTransactionTime(TranData.Date);
}

std::vector<TLastTransactionItem> MakeRows(const TTransactions& Transactions,
                                           const std::string& OnlyToken) {
  std::vector<TLastTransactionItem> rows;
  rows.reserve(Transactions.size());
  for (const TTransaction& t : Transactions) {
    if (!OnlyToken.empty() && t.Token != OnlyToken) continue;
    rows.emplace_back().recivedData(t);
  }
  // Done after the filter, so it reaches the last row kept, not the last transaction: if only the
  // first two of five match, row 1 loses its line.
  if (!rows.empty()) rows.back().LineVisible = false;
  return rows;
}

namespace {

// Paints the rows over the press ripple, which lies on the list below this layer.
class TRowsLayer : public QWidget {
 public:
  // The mouse passes through, so presses reach the list, which holds the rows and the click logic.
  explicit TRowsLayer(TTransactionList* List) : QWidget(List), FList(List) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent* Event) override {
    QPainter painter(this);
    FList->PaintRows(painter, Event->rect());
  }

 private:
  TTransactionList* FList;
};

}  // namespace

TTransactionList::TTransactionList(QWidget* Parent) : QWidget(Parent) {
  setObjectName("TransaktionsLayout");
  setCursor(Qt::PointingHandCursor);
  FIn = TokenColor(tok::color::in);
  FOut = TokenColor(tok::color::out);
  FText = TokenColor(tok::color::text);
  FText2 = TokenColor(tok::color::text2);
  FLine = TokenColor(tok::color::line);
  // Qt stacks later children above earlier ones. The press target is created before the rows layer
  // so that the ripple shows behind the text.
  FPressTarget = new QWidget(this);
  FPressTarget->setAttribute(Qt::WA_TransparentForMouseEvents);
  FPressTarget->hide();
  FRowsLayer = new TRowsLayer(this);
  FAni = new TTouchAnimation(this);
  // The ripple starts in the list's card colour.
  FAni->SetStartColor(TokenColor(tok::color::card));
  FAni->SetSelectedColor(TokenColor(tok::color::ripple));
}

TTransactionList::~TTransactionList() = default;

void TTransactionList::resizeEvent(QResizeEvent* Event) {
  // The layer is in no layout, so it must follow the list's size here; rows outside its rectangle
  // would not be painted.
  FRowsLayer->setGeometry(rect());
  QWidget::resizeEvent(Event);
}

void TTransactionList::SetRows(std::vector<TLastTransactionItem> Rows) {
  FRows = std::move(Rows);
  // A press begun on the old rows is forgotten, as its index could now mean another transaction.
  FPressed = -1;
  setFixedHeight(static_cast<int>(FRows.size()) * kTransactionRowHeight);
  updateGeometry();
  // Needed when the row count is unchanged: the height then stays the same and no resize brings a
  // repaint.
  FRowsLayer->update();
}

QSize TTransactionList::sizeHint() const {
  return {width(), static_cast<int>(FRows.size()) * kTransactionRowHeight};
}

int TTransactionList::RowAt(int Y) const {
  // Tested before dividing because integer division rounds toward zero: -30 / 70 is 0 and would
  // pass for the first row. A y of 150 gives row 2, or -1 if there are just two rows.
  if (Y < 0) return -1;
  const int row = Y / kTransactionRowHeight;
  return row < static_cast<int>(FRows.size()) ? row : -1;
}

void TTransactionList::PaintRows(QPainter& p, const QRect& exposed) {
  if (FRows.empty()) return;
  p.setRenderHint(QPainter::Antialiasing);
  // Only rows touching the exposed area are drawn, so the cost does not grow with the history. An
  // area from y 100 to 250 gives rows 1 to 3.
  const int first = std::max(0, exposed.top() / kTransactionRowHeight);
  const int last =
      std::min(static_cast<int>(FRows.size()) - 1, exposed.bottom() / kTransactionRowHeight);
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  const QFontMetrics metrics(font());
  for (int i = first; i <= last; ++i) {
    const TLastTransactionItem& row = FRows[static_cast<size_t>(i)];
    const QRect r(kTransactionRowPad, i * kTransactionRowHeight, width() - 2 * kTransactionRowPad,
                  kTransactionRowHeight);
    const QColor tone = row.GlyphIndex == 1 ? FIn : FOut;
    // The glyph: a ring with an arrow in, or out.
    const QRect glyph(r.left(), r.center().y() - kGlyphSize / 2, kGlyphSize, kGlyphSize);
    p.setPen(QPen(tone, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(glyph.adjusted(1, 1, -1, -1));
    const QPointF c = glyph.center();
    const double a = kGlyphSize / 5.0;
    // y grows downwards, so 1 points the arrow down and -1 up. With a = 36 / 5 = 7.2, the incoming
    // shaft runs from 7.2 above the centre to 7.2 below it; the head's strokes start 4.8 to either
    // side and 2.4 below the centre.
    const double dir = row.GlyphIndex == 1 ? 1 : -1;
    p.drawLine(QPointF(c.x(), c.y() - a * dir), QPointF(c.x(), c.y() + a * dir));
    p.drawLine(QPointF(c.x() - a / 1.5, c.y() + a * dir / 3), QPointF(c.x(), c.y() + a * dir));
    p.drawLine(QPointF(c.x() + a / 1.5, c.y() + a * dir / 3), QPointF(c.x(), c.y() + a * dir));

    const int textLeft = glyph.right() + 12;
    const QRect top(textLeft, r.top() + 14, r.right() - textLeft, metrics.height());
    const QRect bottom(textLeft, top.bottom() + 6, top.width(), metrics.height());
    p.setFont(font());
    p.setPen(FText);
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(row.OperationNameText));
    p.setFont(bold);
    p.setPen(tone);
    p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(row.AmountText));
    p.setFont(font());
    p.setPen(FText2);
    p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(row.TimeText));
    if (row.LineVisible) {
      p.setPen(QPen(FLine, 1));
      p.drawLine(textLeft, r.bottom(), r.right(), r.bottom());
    }
  }
}

void TTransactionList::mousePressEvent(QMouseEvent* Event) {
  FPressed = RowAt(static_cast<int>(Event->position().y()));
  if (FPressed >= 0) {
    const QRect row(0, FPressed * kTransactionRowHeight, width(), kTransactionRowHeight);
    FPressTarget->setGeometry(row);
    FPressTarget->show();
    FPressTarget->lower();
    // The ripple's origin is relative to the row: a press at y 150 is in row 2, which begins at
    // 140, so its y becomes 10.
    FAni->Start(FPressTarget, Event->position() - QPointF(row.topLeft()));
  }
  QWidget::mousePressEvent(Event);
}

void TTransactionList::leaveEvent(QEvent* Event) {
  FPressed = -1;
  FAni->Leave(false);
  QWidget::leaveEvent(Event);
}

void TTransactionList::mouseReleaseEvent(QMouseEvent* Event) {
  const int row = RowAt(static_cast<int>(Event->position().y()));
  // Compared before FPressed is reset. Sliding to another row cancels the click, and row >= 0 is
  // needed because a miss, -1, would equal an unset FPressed.
  const bool same = row >= 0 && row == FPressed;
  FPressed = -1;
  FAni->Leave(false);
  // An unset CanClick allows the click. The handler gets a reference into FRows, which holds only
  // until SetRows replaces the rows.
  if (same && (!CanClick || CanClick()) && OnRowClick) OnRowClick(FRows[static_cast<size_t>(row)]);
  QWidget::mouseReleaseEvent(Event);
}

TLastTransaction::TLastTransaction(QWidget* Parent) : QWidget(Parent) {
  setObjectName("MainRectangle");
  SetSurface(this, "card");
  auto* column = VBox(this);
  LastTransactionsLabel = NewLabel(this, "LastTransactionsLabel");
  LastTransactionsLabel->setIndent(kTransactionRowPad);
  TransaktionsLayout = new TTransactionList(this);
  column->addWidget(LastTransactionsLabel);
  column->addWidget(TransaktionsLayout);
  column->addStretch();
}

void TLastTransaction::Fill(const TTransactions& Transactions, const std::string& Symbol) {
  // An empty symbol selects nothing here: a wallet lists only its own token.
  std::vector<TLastTransactionItem> rows;
  // MakeRows reads an empty filter as all tokens, hence the test before the call.
  if (!Symbol.empty()) rows = MakeRows(Transactions, Symbol);
  TransaktionsLayout->SetRows(std::move(rows));
  // Comes after SetRows because FrameHeight counts the list's current rows: three rows make 3 * 70
  // = 210, plus the caption's height and 45.
  setFixedHeight(FrameHeight());
}

int TLastTransaction::FrameHeight() const {
  return static_cast<int>(TransaktionsLayout->Rows().size()) * kTransactionRowHeight +
         LastTransactionsLabel->sizeHint().height() + kTransactionFrameExtra;
}

}  // namespace norvex::ui

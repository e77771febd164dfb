// The history of a token: rows built from transactions, painted in one widget (a history can
// hold thousands), and the titled frame around them.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/BalanceTypes.h"

class QLabel;
class QPainter;

namespace norvex::ui {

class TTouchAnimation;

inline constexpr int kTransactionRowHeight = 70;
// A row's inset inside its card; the card's caption lines up with it.
inline constexpr int kTransactionRowPad = 7;
// The frame's height beyond its rows and caption.
inline constexpr int kTransactionFrameExtra = 45;

// One row: what it shows and what the details screen needs.
struct TLastTransactionItem {
  // Fills the row; amounts through the core's formatting.
  void recivedData(const TTransaction& TranData);

  std::string FiHASH;
  std::string FiAddress;
  std::string FiToken;
  std::string FiKind;
  std::string AmountText;
  std::string TimeText;
  std::string OperationNameText;
  int GlyphIndex = 0;  // 0 outgoing, 1 incoming
  bool LineVisible = true;
};

// The date and time as the user's locale writes them (short date, long time).
std::string FormatTransactionTime(TDateTime Date);

// The rows, painted; a press ripples under the pressed row and a click on a row reports it.
class TTransactionList : public QWidget {
 public:
  explicit TTransactionList(QWidget* Parent = nullptr);
  ~TTransactionList() override;
  void SetRows(std::vector<TLastTransactionItem> Rows);
  const std::vector<TLastTransactionItem>& Rows() const { return FRows; }
  // Row under a point of the widget, or -1.
  int RowAt(int Y) const;
  std::function<void(const TLastTransactionItem&)> OnRowClick;
  // Asked before a click goes through: false while the owner's list still moves.
  std::function<bool()> CanClick;
  // The row lit by a press, or -1.
  int PressedRow() const { return FPressed; }
  TTouchAnimation& Ani() { return *FAni; }
  // Painted ahead of time by the rows' layer.
  void PaintRows(QPainter& Painter, const QRect& Exposed);

  void SetInColor(const QColor& C) { FIn = C; }
  void SetOutColor(const QColor& C) { FOut = C; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  std::vector<TLastTransactionItem> FRows;
  int FPressed = -1;
  QColor FIn, FOut, FText, FText2, FLine;
  QWidget* FPressTarget;  // under the pressed row, below the painted rows
  QWidget* FRowsLayer;
  TTouchAnimation* FAni;
};

// The titled list of a wallet screen.
class TLastTransaction : public QWidget {
 public:
  explicit TLastTransaction(QWidget* Parent = nullptr);
  // Rows only for Token equal to Symbol, in the given order; the last hides its line.
  void Fill(const TTransactions& Transactions, const std::string& Symbol);
  int FrameHeight() const;
  QLabel* LastTransactionsLabel;
  TTransactionList* TransaktionsLayout;
};

// The rows of a list (all tokens); the last row hides its separator.
std::vector<TLastTransactionItem> MakeRows(const TTransactions& Transactions,
                                           const std::string& OnlyToken = {});

}  // namespace norvex::ui

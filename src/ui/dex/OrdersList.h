// The orders screen's list: thousands of closed orders, so one painted view over a model of
// prepared row texts instead of a widget per row. A row opens its detail; its cancel link
// cancels the order.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "app/DexTypes.h"

namespace norvex::ui {

struct TOrderRow {
  TDexInfoOrder Order;
  TDexPair Pair;  // only the two symbols
  QString Counter, Date, Status, Amount, Rate;
  bool CanCancel = false;
};

// The texts every row takes from the text table and the locale, looked up once per list.
struct TOrderTexts {
  QString Waiting, Completed, Canceled, Closing, Share, Rate;
  QChar DateSeparator, TimeSeparator;
  static TOrderTexts Current();
};

// The row of an order as the list shows it.
TOrderRow MakeOrderRow(const TDexInfoOrder& Order, const std::string& Base,
                       const std::string& Counter, const TOrderTexts& Texts);
TOrderRow MakeOrderRow(const TDexInfoOrder& Order, const std::string& Base,
                       const std::string& Counter);
// "dd/mm/yyyy hh:mm:ss" with the user's date and time separators.
QString FormatOrderDate(double DateTime, const TOrderTexts& Texts);

class TOrdersModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  void Reset(std::vector<TOrderRow> Rows);
  int rowCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  const std::vector<TOrderRow>& Rows() const { return FRows; }
  // Marks the first row of the order "Closing"; false when none lists it.
  bool MarkClosing(int32_t OrderID, const QString& Text);

 private:
  std::vector<TOrderRow> FRows;
};

class TOrdersView : public QListView {
  Q_OBJECT
  Q_PROPERTY(QColor textColor MEMBER FText)
  Q_PROPERTY(QColor text2Color MEMBER FText2)
  Q_PROPERTY(QColor cancelColor MEMBER FCancel)
  Q_PROPERTY(QColor cancelPressedColor MEMBER FCancelPressed)
  Q_PROPERTY(QColor lineColor MEMBER FLine)

 public:
  explicit TOrdersView(QWidget* Parent = nullptr);
  TOrdersModel& Model() { return FModel; }

  std::function<void(const TOrderRow&)> OnOpen;
  std::function<void(const TOrderRow&)> OnCancel;

  static constexpr int kRowHeight = 122;
  // Where a row's cancel link sits inside the row's rectangle.
  static QRect CancelRect(const QRect& Row);

  QColor FText, FText2, FCancel, FCancelPressed, FLine;
  int PressedCancelRow() const { return FPressedCancel; }

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TOrdersModel FModel;
  int FPressedCancel = -1;
  int32_t FPressedCancelID = 0;
  int FPressedRow = -1;
};

class TOrdersDelegate : public QStyledItemDelegate {
 public:
  explicit TOrdersDelegate(TOrdersView* View);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TOrdersView* FView;
  QFont FLarge, FMedium, FSmall;
  QPixmap FLogo;
  QString FCancelText;
};

}  // namespace norvex::ui

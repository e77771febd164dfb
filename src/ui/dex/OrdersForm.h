// The user's orders of all pairs: the open ones of one side with their cancel links, or the
// closed ones of a date range.
#pragma once

#include <QDate>
#include <vector>

#include "app/DexTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/shell/RelayPorts.h"

class QDateEdit;
class QLabel;

namespace norvex::ui {

class TCaptionButton;
class TOrdersView;

class TDEXOrdersForm : public TDEXForm, public IDEXOrdersScreen {
 public:
  // The clock is a parameter, so a caller can supply another one in place of DexLocalNow.
  explicit TDEXOrdersForm(TDexWallClock Now = DexLocalNow, QWidget* Parent = nullptr);

  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXTradingHistory(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void CancelOrder(int32_t AOrderID) override;
  void OrdersAndTradesAlert() override;
  void SetOrdersTypes(bool OrderType) override;
  void SetStatusOnline() override;
  // Going offline does nothing in this form; whatever it shows stays as it is.
  void SetStatusOffline() override {}

  void OpenTextClick();
  void ClosedTextClick();
  void CancelAllRectangleClick();
  bool ClosedMode() const { return FClosed; }
  void SetRange(const QDate& Start, const QDate& End);
  TOrdersView* List() const { return FList; }

 protected:
  void FormShow() override;

 private:
  void Rebuild();

  // Start state: FOrderType is true and ClosedMode() answers false until FClosed is set.
  bool FOrderType = true;
  bool FClosed = false;
  // Two separate values, so the closed and the open orders can both be held while FClosed changes.
  TDexInfoOrders HistoryInfoOrders;
  TDexInfoOrders ActiveInfoOrders;
  // The pointers from here on have no initial value, so the constructor has to set each before a
  // method reads it.
  QWidget* FDateRectangle;
  QWidget* FUpRectangle;
  QDateEdit* FStart;
  QDateEdit* FEnd;
  QLabel* FSide;
  TTextButton* FOpen;
  TTextButton* FClosedText;
  QLabel* FNoOpen;
  QLabel* FNoHistory;
  TOrdersView* FList;
};

}  // namespace norvex::ui

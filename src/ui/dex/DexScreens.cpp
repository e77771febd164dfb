/*
 * Hands the shell one factory per exchange screen and overlay, keyed by its TScreen or TOverlay
 * value. The factories take no parent and return a bare new object, so what becomes of the object
 * is up to the shell. Nothing is built in this function itself; a form or frame comes into being
 * when its factory is run.
 */
#include "ui/dex/DexScreens.h"

#include "ui/dex/DexOverlays.h"
#include "ui/dex/ListingForms.h"
#include "ui/dex/MarketsForm.h"
#include "ui/dex/MyTokensForms.h"
#include "ui/dex/OrdersForm.h"
#include "ui/dex/trading/TradesForm.h"
#include "ui/dex/trends/Pickers.h"
#include "ui/dex/trends/TrendsForm.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {

// Now is the clock for the orders screen and the confirm overlay, the two that tell time. Their
// lambdas capture it by value because they are kept after this function has returned; a reference
// to the parameter would dangle. Passing another clock here changes both together.
void RegisterDEXScreens(TUICore& Shell, TDexWallClock Now) {
  Shell.RegisterScreen(TScreen::DEXMarkets, [] { return new TDEXMarketsForm; });
  Shell.RegisterScreen(TScreen::DEXOrders, [Now] { return new TDEXOrdersForm(Now); });
  Shell.RegisterScreen(TScreen::DEXTrades, [] { return new TDEXTradesForm; });
  Shell.RegisterScreen(TScreen::DEXMyTokens, [] { return new TDEXMyTokensForm; });
  Shell.RegisterScreen(TScreen::DEXYourZaZudive, [] { return new TDEXYourZaZudiveForm; });
  Shell.RegisterScreen(TScreen::DEXTermsAndRules, [] { return new TDEXTermsAndRulesForm; });
  Shell.RegisterScreen(TScreen::DEXCreatePairs, [] { return new TDEXCreatePairsForm; });
  Shell.RegisterScreen(TScreen::DEXSelectedPairs, [] { return new TDEXSelectedPairs; });
  Shell.RegisterScreen(TScreen::DEXConfirmPayment, [] { return new TDEXConfirmPaymentForm; });
  Shell.RegisterScreen(TScreen::DEXCongratulations, [] { return new TDEXCongratulationsForm; });
  Shell.RegisterOverlay(TOverlay::DEXOrderInfo, [] { return new TOrderInfoFrame; });
  Shell.RegisterOverlay(TOverlay::DEXConfirmOrder, [Now] { return new TConfirmFrame(Now); });
  Shell.RegisterOverlay(TOverlay::DEXSuccess, [] { return new TSuccessFrame; });
  Shell.RegisterOverlay(TOverlay::DEXOrdersTypes, [] { return new TOrdersTypesFrame; });
  Shell.RegisterOverlay(TOverlay::DEXMessage, [] { return new TMessageFrame; });
  Shell.RegisterOverlay(TOverlay::DEXConnectionWaiting, [] { return new TConnectionWaitingFrame; });
  Shell.RegisterScreen(TScreen::DEXTrends, [] { return new TDEXTrendsForm; });
  Shell.RegisterOverlay(TOverlay::DEXIndicators, [] { return new TIndicatorsFrame; });
  Shell.RegisterOverlay(TOverlay::DEXTimeframes, [] { return new TTimeframesFrame; });
}

}  // namespace norvex::ui

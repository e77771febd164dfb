// Every exchange screen and overlay in the four languages, 320 and 375 wide, at scale 1 and 2,
// with long fixture texts: no text cut, nothing past the edge, every hit area large enough.
#include <QCheckBox>

#include "../ShotSupport.h"
#include "DexFixture.h"
#include "ui/dex/DexOverlays.h"
#include "ui/dex/ListingForms.h"
#include "ui/dex/MarketsForm.h"
#include "ui/dex/MyTokensForms.h"
#include "ui/dex/OrdersForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Return;

// Builds each exchange form or overlay with fixture data and has it checked by ShotAllLanguages. A
// test gives Shoot a factory, a screen name and the names that must be present; Shoot repeats the
// shot for each width and takes an empty result as a pass. The factory leaves it to the shot code
// when a form is built, so it must not depend on anything local to the test. Overlays have no form
// of their own here and are put on a TPage, which stretches them to the size of the shot.
constexpr int kWidths[] = {320, 375};

// A form that keeps its overlays over all of it, whatever width the shot gives it.
class TPage : public QWidget {
 protected:
  // Only direct children are stretched. The widgets inside an overlay are left to the overlay's
  // own layout.
  void resizeEvent(QResizeEvent*) override {
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      child->setGeometry(rect());
  }
};

class DexShotsTest : public DexTest {
 protected:
  // The base SetUp has to run first, because it creates the Core that the defaults below are set
  // on.
  void SetUp() override {
    DexTest::SetUp();
    // Any symbol is worth 1.25 in USD; a rate asked for in another currency stays at the mock's
    // default of 0.
    ON_CALL(*Core, GetRate(::testing::_, "USD")).WillByDefault(Return(1.25L));
    // One long and one short token, so the same shot covers both a crowded and a nearly empty row.
    ON_CALL(*Core, GetOwnedIco())
        .WillByDefault(Return(queries::TIcos{MakeIco(1, "LONGSYM", "A token with a long name"),
                                             MakeIco(2, "ABC", "Alpha")}));
  }

  void Shoot(const std::function<std::unique_ptr<QWidget>()>& Make, const std::string& Screen,
             const std::vector<std::string>& Required) {
    // A failed expectation does not end the loop, so a problem at 320 still leaves the 375 shot to
    // run. The width goes in twice, as part of the shot's label and as its size.
    for (int width : kWidths)
      EXPECT_THAT(ShotAllLanguages(Make, "dex", Screen, std::to_string(width), Required,
                                   kShotHeight, width),
                  IsEmpty())
          << Screen << " " << width;
  }
};

TEST_F(DexShotsTest, Markets) {
  Shoot(
      [] {
        auto form = std::make_unique<TDEXMarketsForm>();
        // The two prices stretch the column in opposite ways, one with five digits before the
        // point and one with its first digit in the sixth decimal place. The changes cover a fall
        // and a rise.
        form->SetPairs({MakePair("LONGSYM", "USDT", 12345.12345L, -12.5),
                        MakePair("ABC", "USDT", 0.0000012L, 3)},
                       {{"USDT", 1}, {"KOB", 0}, {"BTC", 0}});
        return form;
      },
      "Markets", {"SearchEdit", "MarketText", "SortChange24Text", "lblMarkets", "CloseImage"});
}

TEST_F(DexShotsTest, Orders) {
  Shoot(
      [] {
        // The current time is passed in as a fixed 46000.5, so the shot does not depend on the day
        // it runs. The orders below are created shortly before it, at 46000.25 and 46000.3.
        auto form = std::make_unique<TDEXOrdersForm>([] { return 46000.5; });
        TDexInfoOrder order = MakeOrder(1, "b", "LONGSYM/USDT", 1, 46000.25);
        // Fourteen digits make the amount text long. Balance keeps the 10 from MakeOrder.
        order.Amount = 123456.12345678L;
        form->SetDEXActiveOrders("", {order, MakeOrder(2, "b", "ABC/KOB", 0, 46000.3)});
        return form;
      },
      "Orders", {"CancelAllRectangle", "OpenText", "ClosedText", "CurrentTypeOrdersLayout"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXOrdersForm>([] { return 46000.5; });
        // The closed list is opened without any history being handed over, which is why
        // NoHistoryText is among the required names.
        form->ClosedTextClick();
        return form;
      },
      "OrdersClosed", {"StartDateEdit", "EndDateEdit", "NoHistoryText"});
}

TEST_F(DexShotsTest, MyTokensAndEditing) {
  Shoot(
      [] {
        auto form = std::make_unique<TDEXMyTokensForm>();
        // The rows are made from GetOwnedIco first, so that the status entry finds its ABC row.
        // LONGSYM gets no entry and shows a token without a request.
        form->UpdateTokens();
        TDexToken entry;
        entry.Token = "ABC";
        entry.Counter = "KOB";
        entry.Status = 0;
        form->SetTokensStatus({entry});
        return form;
      },
      "MyTokens", {"SearchEdit", "MoreRectangle", "TokenStatusLabel"});
  // Leaves out UpdateTokens, unlike the shot above, to show the form before it has been told to
  // load tokens.
  Shoot([] { return std::make_unique<TDEXMyTokensForm>(); }, "MyTokensEmpty",
        {"CreateTokenLayoutRectangle"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXYourZaZudiveForm>();
        // The token comes before the entries, because SetTokens keeps only the listed pairs of
        // that token. Status 1 is what gives this entry a row.
        form->SetIco(MakeIco(1, "LONGSYM", "A token with a long name"));
        TDexToken entry;
        entry.Token = "LONGSYM";
        entry.Counter = "USDT";
        entry.Status = 1;
        form->SetTokens({entry});
        // Editing is switched on before the row is marked. Rows()[0] relies on the entry above
        // having produced a row.
        form->EditRectangleClick();
        form->Rows()[0]->MoreRectangleClick();
        return form;
      },
      "YourZaZudive", {"ContinueRectangle", "RemoveRectangle", "TradingPairsText"});
}

TEST_F(DexShotsTest, ListingWizard) {
  Shoot([] { return std::make_unique<TDEXTermsAndRulesForm>(); }, "TermsAndRules",
        {"IAgreeBox1", "IAgreeBox3", "ReadRectangle", "ContinueRectangle"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXCreatePairsForm>();
        form->SetIcoAndCounters(MakeIco(1, "LONGSYM", "A token"), {{"USDT", 1}, {"KOB", 0}});
        return form;
      },
      "CreatePairs", {"CreatePairsLabel", "PairlText", "ContinueRectangle"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXSelectedPairs>();
        TDexToken entry;
        // The entries have the shape that the pair form hands on: Token holds the whole pair and
        // Counter the token's name.
        entry.Token = "LONGSYM/USDT";
        entry.Counter = "A token with a long name";
        form->SetNewPairs({entry, entry});
        return form;
      },
      "SelectedPairs", {"CheckBeforeLabel", "PairText"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXConfirmPaymentForm>();
        TDexConfig config;
        config.ListingPrice = 1234.5L;
        config.ListingCurrency = "USDT";
        // Three default entries are enough, as the amount follows from their number: 3 x 1234.5 =
        // 3703.5 USDT, plus 3 KOB.
        form->ShowPayment(TDexTokens(3), config);
        return form;
      },
      "ConfirmPayment", {"KOBLabel", "BackRectangle", "ContinueRectangle"});
  Shoot([] { return std::make_unique<TDEXCongratulationsForm>(); }, "Congratulations",
        {"YouHaveText", "ContinueRectangle"});
}

TEST_F(DexShotsTest, Overlays) {
  // Each overlay over an empty page of the width under test.
  auto over = [](std::function<void(QWidget*)> Show) {
    // Returns a factory and captures Show by value, because the parameter is gone by the time the
    // factory is called.
    return [Show] {
      auto page = std::make_unique<TPage>();
      Show(page.get());
      return page;
    };
  };
  Shoot(over([](QWidget* P) {
          TDexInfoOrder order = MakeOrder(1, "b", "LONGSYM/USDT");
          // MakeOrder leaves the fee at its default, so it is set here for the fee and total
          // texts.
          order.Fee = 0.002L;
          (new TOrderInfoFrame)->Show(P, order, MakePair("LONGSYM", "USDT"));
        }),
        "OrderInfo", {"FeeAmountText", "TotalAmountText", "OkRectangle"});
  Shoot(over([](QWidget* P) { (new TConfirmFrame)->ConfirmOrder(P, {}, "A", "B", 1, 0); }),
        "Confirm", {"ConfirmRectangle", "CancelRectangle"});
  Shoot(over([](QWidget* P) { (new TSuccessFrame)->Show(P); }), "Success",
        {"ToOrdersRectangle", "BackRectangle"});
  Shoot(over([](QWidget* P) { (new TConnectionWaitingFrame)->ConnectWaiting(P); }),
        "ConnectionWaiting", {"ReconnectionLabel", "BackRectangle"});
  Shoot(over([](QWidget* P) {
          // The frame is kept in a variable because the order type is set after Show; false picks
          // one of the two sides.
          auto* frame = new TOrdersTypesFrame;
          frame->Show(P);
          frame->SetOrderType(false);
        }),
        "OrdersTypes", {"BuyRectangle", "SellRectangle"});
  Shoot(over([](QWidget* P) { (new TMessageFrame)->StartMessage(P, "Insufficient funds"); }),
        "Message", {"MessageLabel", "BackRectangle"});
}

}  // namespace
}  // namespace norvex::ui::test

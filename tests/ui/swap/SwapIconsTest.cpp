// The gate icons: fetched on a worker from a loopback stand-in, fetched again only when a list
// changes, and applied only while their list is current.
#include <QBuffer>
#include <QImage>

#include "SwapFixture.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"
#include "support/HttpStandIn.h"
#include "ui/swap/GateIcons.h"
#include "ui/swap/SwapBuySellForm.h"

namespace norvex::ui::test {
namespace {

using swap::TGateIconLoader;
using swap::TJOVSwapBuySellForm;

std::string Png(int Side) {
  QImage image(Side, Side, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class SwapIconsTest : public SwapTest {
 protected:
  void SetUp() override {
    SwapTest::SetUp();
    THttpOptions options = swap::GateIconHttpOptions();
    options.AllowHttp = true;  // the stand-in speaks plain http on loopback
    // The default is static and outlives the test, so TearDown has to put it back or plain http
    // would stay allowed in later ones.
    TGateIconLoader::SetDefaultOptions(options);
    for (const char* path : {"/usdt.png", "/btc.png", "/usdc.png"})
      Server.Set(path, norvex::test::StandInReply::Of(200, Png(8), "image/png"));
    Server.Set("/broken.png", norvex::test::StandInReply::Of(200, "not a picture", "image/png"));
    Server.Set("/missing.png", norvex::test::StandInReply::Of(404));
  }
  void TearDown() override {
    WaitForWorkers(std::chrono::seconds(10));
    TGateIconLoader::ResetDefaultOptions();
    SwapTest::TearDown();
  }
  TJOVSwapGate IconGate(const std::string& Currency, const std::string& Path) {
    TJOVSwapGate gate = Gate(Currency, 1);
    gate.Icon = Url(Path);
    return gate;
  }
  std::string Url(const std::string& Path) {
    return "http://127.0.0.1:" + std::to_string(Server.Port()) + Path;
  }
  static void Settle(TJOVSwapBuySellForm* Form) {
    ProcessEventsUntil([Form] { return !Form->IconsLoading(); }, std::chrono::seconds(10));
  }

  norvex::test::HttpStandIn Server;
};

TEST_F(SwapIconsTest, IconsArriveInOrderAndAFailedOneIsAbsent) {
  Shell->ShowJOVSwapBuySell();
  auto* form = dynamic_cast<TJOVSwapBuySellForm*>(Shell->Screen(TScreen::SwapBuySell));
  form->SetBuyGatesData(
      {IconGate("USDT", "/usdt.png"), IconGate("X", "/broken.png"), IconGate("Y", "/missing.png")},
      false);
  Settle(form);
  // Failed icons keep their place as null images, so an index into the bitmaps still matches the
  // same index in the gate list.
  ASSERT_EQ(form->BuyBitmaps().size(), 3u);
  EXPECT_FALSE(form->BuyBitmaps()[0].isNull());
  EXPECT_TRUE(form->BuyBitmaps()[1].isNull());
  EXPECT_TRUE(form->BuyBitmaps()[2].isNull());
}

TEST_F(SwapIconsTest, TheSameListFetchesNothingAndALongerOneFetchesEveryIconAgain) {
  Shell->ShowJOVSwapBuySell();
  auto* form = dynamic_cast<TJOVSwapBuySellForm*>(Shell->Screen(TScreen::SwapBuySell));
  const TJOVSwapGates two = {IconGate("USDT", "/usdt.png"), IconGate("BTC", "/btc.png")};
  form->SetBuyGatesData(two, false);
  Settle(form);
  EXPECT_EQ(Server.Requests().size(), 2u);
  form->SetBuyGatesData(two, false);
  Settle(form);
  EXPECT_EQ(Server.Requests().size(), 2u);
  TJOVSwapGates three = two;
  three.push_back(IconGate("USDC", "/usdc.png"));
  form->SetBuyGatesData(three, false);
  Settle(form);
  // 2 earlier requests + 3 new ones = 5: the longer list fetches the first two icons again, not
  // just the added one.
  EXPECT_EQ(Server.Requests().size(), 5u);
  EXPECT_FALSE(form->BuyBitmaps()[2].isNull());
}

TEST_F(SwapIconsTest, AReplacedFetchDeliversNothing) {
  TGateIconLoader loader(TGateIconLoader::DefaultOptions());
  int delivered = 0;
  std::vector<QImage> last;
  loader.Load({Url("/usdt.png")}, [&](std::vector<QImage>) { ++delivered; });
  // Two addresses against the first call's one let the size of the delivered list tell which call
  // it came from.
  loader.Load({Url("/btc.png"), Url("/usdc.png")}, [&](std::vector<QImage> Icons) {
    ++delivered;
    last = std::move(Icons);
  });
  // Waits for the workers too, not just the loader, so a late delivery from the replaced fetch
  // would show in the count.
  ProcessEventsUntil([&] { return !loader.Loading() && LiveWorkers() == 0; },
                     std::chrono::seconds(10));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(last.size(), 2u);
}

TEST_F(SwapIconsTest, ADroppedLoaderStopsItsTransferAtOnce) {
  // The server would answer only after the whole wait below; the worker must not sit it out
  // once nobody wants the icons.
  norvex::test::StandInReply slow = norvex::test::StandInReply::Of(200, Png(8), "image/png");
  // Longer than either wait of 3 seconds below, so the worker cannot end just because the reply
  // came.
  slow.Delay = std::chrono::seconds(6);
  Server.Set("/slow.png", slow);
  auto loader = std::make_unique<TGateIconLoader>(TGateIconLoader::DefaultOptions());
  bool delivered = false;
  loader->Load({Url("/slow.png"), Url("/usdt.png")},
               [&](std::vector<QImage>) { delivered = true; });
  // Makes sure the transfer is under way; dropping the loader earlier would test only a fetch that
  // had not begun.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Server.Requests("/slow.png").empty(); },
                                 std::chrono::seconds(3)));
  loader.reset();
  EXPECT_TRUE(ProcessEventsUntil([] { return LiveWorkers() == 0; }, std::chrono::seconds(3)));
  EXPECT_FALSE(delivered);
  // The second address was not asked for, so the drop ends the whole list and not just the current
  // transfer.
  EXPECT_TRUE(Server.Requests("/usdt.png").empty());
}

TEST(GateIconAddress, OnlyHttpsOrLoopbackHttpUnderTheTestSetting) {
  THttpOptions product = swap::GateIconHttpOptions();
  THttpOptions test = product;
  test.AllowHttp = true;
  struct TCase {
    const char* Address;
    bool Product, Test;
  };
  // The fifth address only begins like loopback: its host is a name under evil.example, so a
  // comparison of the first characters would wrongly admit it.
  const TCase cases[] = {
      {"https://cdn.example/usdt.png", true, true},
      {"http://127.0.0.1:8080/usdt.png", false, true},
      {"http://localhost/usdt.png", false, true},
      {"http://cdn.example/usdt.png", false, false},
      {"http://127.0.0.1.evil.example/x.png", false, false},
      {"file:///etc/passwd", false, false},
      {"", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(swap::IsIconAddressAllowed(c.Address, product), c.Product);
    EXPECT_EQ(swap::IsIconAddressAllowed(c.Address, test), c.Test);
  }
  EXPECT_FALSE(product.AllowHttp);
  EXPECT_LE(product.MaxBodySize, std::size_t{1} << 20);
}

}  // namespace
}  // namespace norvex::ui::test
